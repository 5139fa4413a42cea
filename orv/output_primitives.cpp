/*
 * Passes bytes to the sink in ctx.output and turns a refusal into the end of the conversion
 * through outputFailed, which does not return; callers can therefore ignore the constant 1. Words
 * go out low byte first on any machine.
 */
#include "orv/output_primitives.h"

#include "app/conversion_context.h"

namespace tarnovex {

void outputFailed(ConversionContext& ctx) {
  fatal(ctx, ErrorCode::OutputWriteFailed, "cannot write the ORV file: " + ctx.output->errorText());
}

int16_t writeByte(ConversionContext& ctx, int16_t value) {
  const char byte = static_cast<char>(value & 0xFF);
  if (ctx.output->write(&byte, 1) < 1) outputFailed(ctx);
  return 1;
}

int16_t writeWord(ConversionContext& ctx, int16_t value) {
  const uint16_t bits = static_cast<uint16_t>(value);
  const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
  if (ctx.output->write(bytes, 2) < 2) outputFailed(ctx);
  return 1;
}

int16_t writeWords(ConversionContext& ctx, const int16_t* values, int count) {
  // Holds 8 words, so count must not exceed 8.
  char bytes[16];
  const size_t size = static_cast<size_t>(count) * 2;
  for (int i = 0; i < count; ++i) {
    const uint16_t bits = static_cast<uint16_t>(values[i]);
    bytes[2 * i] = static_cast<char>(bits & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(bits >> 8);
  }
  if (ctx.output->append(bytes, size) < size) outputFailed(ctx);
  return 1;
}

int16_t writeText(ConversionContext& ctx, std::string_view text) {
  // Zero accepted bytes is the failure test, so an empty text would end the conversion.
  if (ctx.output->write(text.data(), text.size()) == 0) outputFailed(ctx);
  return 1;
}

int16_t writeLine(ConversionContext& ctx, std::string_view text) {
  writeText(ctx, text);
  if (ctx.output->write("\r\n", 2) < 2) outputFailed(ctx);
  return 1;
}

int16_t flushOutput(ConversionContext& ctx) {
  if (!ctx.output->flush()) outputFailed(ctx);
  return 1;
}

int16_t writeEndMark(ConversionContext& ctx) {
  // A vertex record ends with the high byte of its attribute word, the kind code, so colour and
  // style survive. Nothing may be written between that record and this call.
  if (!ctx.output->rewriteLast(6)) outputFailed(ctx);
  return 1;
}

}  // namespace tarnovex
