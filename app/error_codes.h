#pragma once
// Failure causes of a conversion and the single exception that carries a fatal one
// back to `convert`.

#include <cstdint>
#include <string>

namespace tarnovex {

enum class ErrorCode : int16_t {
  None = 0,
  OutputCreateFailed = 1,
  InputOpenFailed = 2,
  InputTooLong = 3,
  InputReadFailed = 4,
  OutputWriteFailed = 5,
  BadStructure = 6,
  MemoryFailed = 7,
  UserAbort = 8,
};

// What ended a conversion, in the words the one-line diagnostic prints.
// `position` is the input offset of the line where the fault was found, or -1
// when the fault is not tied to a place in the DXF file.
struct FailureReport {
  ErrorCode code = ErrorCode::None;
  std::string cause;
  int64_t position = -1;
  // The fault is one that drawings of later DXF versions cause (-M reads them).
  bool laterDxfHint = false;
  // The input ended before the group the reader looked for.
  bool endOfInput = false;
  // Not a failure: the conversion on the header's extents dropped an edge or
  // face outside the ORV range and gives way to one on the measured extents.
  bool measureAgain = false;
};

// Thrown by `fatal`; caught only by `convert`.
class ConversionError {
 public:
  explicit ConversionError(FailureReport report) : report_(std::move(report)) {}
  const FailureReport& report() const { return report_; }

 private:
  FailureReport report_;
};

}  // namespace tarnovex
