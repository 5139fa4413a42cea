#include "app/conversion_context.h"

namespace tarnovex {

ConversionContext::ConversionContext(ByteSource& src, OutputSink& sink, Console& con)
    : output(&sink), console(&con), source(&src) {
  input.attach(&src);
}

ConversionContext::ConversionContext(ByteSource& src, OutputSink& sink, Console& con, Compact)
    : arcAngles(ArcAngleCache::kCompactKeptBits),
      groupMemo(8),
      replays(EntityReplays::kCompactBits),
      output(&sink),
      console(&con),
      source(&src) {
  input.attach(&src);
  input.limitPages(2);
}

void fatal(ConversionContext& ctx, ErrorCode code, std::string cause, int64_t position) {
  fatal(ctx, FailureReport{code, std::move(cause), position});
}

void fatal(ConversionContext& ctx, FailureReport report) {
  ctx.run.errorCode = report.code;
  throw ConversionError(std::move(report));
}

void measureAgain(ConversionContext&) {
  FailureReport report{ErrorCode::None, "the header's extents leave an edge outside the ORV range", -1};
  report.measureAgain = true;
  throw ConversionError(std::move(report));
}

int16_t structureError(ConversionContext& ctx, std::string cause) {
  ctx.run.errorCode = ErrorCode::BadStructure;
  ctx.run.failure = FailureReport{ErrorCode::BadStructure, std::move(cause), ctx.valueLinePosition};
  return -1;
}

int16_t laterVersionError(ConversionContext& ctx, std::string cause) {
  structureError(ctx, std::move(cause));
  ctx.run.failure.laterDxfHint = true;
  return -1;
}

int16_t quietFailure(ConversionContext& ctx, std::string cause) {
  ctx.run.failure = FailureReport{ErrorCode::None, std::move(cause), ctx.valueLinePosition};
  return -1;
}

namespace {

// True when ESC is among the keys waiting on the keyboard.
bool escapePressed(ConversionContext& ctx) {
  ctx.groupsAtLastPoll = ctx.groupsRead;
  for (int key = ctx.console->pollKey(); key >= 0; key = ctx.console->pollKey()) {
    if (key == 27) return true;
  }
  return false;
}

}  // namespace

void checkUserAbort(ConversionContext& ctx) {
  if (ctx.console->interrupted()) stopConversion(ctx, StopRequest::Interrupt);
  // A key press cannot be told apart from one a few hundred groups later, and
  // asking the terminal costs a system call. Entities of many groups (or block
  // headers read for instances that draw nothing) make the calls rare, so the
  // keyboard is asked at least every few thousand groups as well.
  if ((ctx.abortPolls++ & 255u) != 0 && ctx.groupsRead - ctx.groupsAtLastPoll < 4096) return;
  if (escapePressed(ctx)) stopConversion(ctx, StopRequest::Escape);
}

StopRequest stopRequested(ConversionContext& ctx) {
  if (ctx.console->interrupted()) return StopRequest::Interrupt;
  return escapePressed(ctx) ? StopRequest::Escape : StopRequest::None;
}

void stopConversion(ConversionContext& ctx, StopRequest request) {
  fatal(ctx, ErrorCode::UserAbort, request == StopRequest::Escape
                                       ? "the conversion was stopped with ESC"
                                       : "the conversion was interrupted");
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace tarnovex
