#pragma once
// The five ways bytes reach the ORV file. Each returns 1; a failed write ends
// the conversion with OutputWriteFailed.

#include <cstdint>
#include <string_view>

namespace tarnovex {

struct ConversionContext;

int16_t writeByte(ConversionContext& ctx, int16_t value);  // low 8 bits
int16_t writeWord(ConversionContext& ctx, int16_t value);  // little-endian
// Several words in one request, as writeWord would write them one by one.
int16_t writeWords(ConversionContext& ctx, const int16_t* values, int count);
// The characters of a non-empty text; fails only when no byte is taken.
int16_t writeText(ConversionContext& ctx, std::string_view text);
// The text, then CR LF.
int16_t writeLine(ConversionContext& ctx, std::string_view text);
// Pushes the buffered bytes to the file; a failure ends the conversion as a
// failed write does.
int16_t flushOutput(ConversionContext& ctx);
// Ends the conversion with OutputWriteFailed: the output took fewer bytes
// than it was given.
[[noreturn]] void outputFailed(ConversionContext& ctx);
// Replaces the byte written last by 6, the kind code of a chain's last vertex.
int16_t writeEndMark(ConversionContext& ctx);

}  // namespace tarnovex
