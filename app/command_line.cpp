/*
 * Turns the program's words into an options record, and such a record into the text of the run
 * summary. One left-to-right pass sorts words into file names and options, and an option with a
 * value moves the loop's index past that value. The first fault ends the pass with a message and
 * default options, so the options count only when `ok` is true.
 */
#include "app/command_line.h"

#include <cstdio>

#include "dxf/group_values.h"

namespace tarnovex {

namespace {

constexpr size_t kMaxWords = 31;

std::string format(const char* pattern, int value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

CommandLine fail(std::string messages) {
  CommandLine result;
  result.messages = std::move(messages);
  return result;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& allWords) {
  // Words past the 31st are dropped without an error, so a value-taking option standing 31st gets
  // an empty value even when a word follows it.
  const size_t count = allWords.size() < kMaxWords ? allWords.size() : kMaxWords;
  if (count == 0) return fail(kUsageText);

  CommandLine result;
  ConversionOptions& o = result.options;
  int fileNames = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string& word = allWords[i];
    // An empty word takes a file name's place; as the first or second name it is reported as
    // missing after the loop.
    if (word.empty() || word[0] != '-') {
      if (fileNames == 0) o.dxfName = word;
      else if (fileNames == 1) o.orvName = word;
      else return fail("error: too many file name\r\n");
      ++fileNames;
      continue;
    }
    // The letter after the dash alone decides: `-A5` is read as `-A` and takes its number from the
    // next word, and a lone `-` ends in the default case.
    const char letter = word.size() > 1 ? word[1] : '\0';
    // A value-taking option consumes the next word whatever it looks like.
    auto value = [&]() -> std::string {
      return i + 1 < count ? allWords[++i] : std::string();
    };
    switch (letter) {
      case 'A': case 'a': {
        const int16_t n = leadingInteger(value());
        if (n < 0 || n > 8) return fail(format("error: area = %d\r\n", n) + "       area 0..8\r\n");
        o.areaCode = n;
        break;
      }
      case 'C': case 'c': {
        const int16_t n = leadingInteger(value());
        if (n < 3 || n > 36) {
          return fail(format("error: circle = %d\r\n", n) + "       circle 3 to 36\r\n");
        }
        o.circleSegments = n;
        break;
      }
      case 'E': case 'e': o.edgeFlag = true; break;
      case 'F': case 'f': o.unitsFlag = true; break;
      // Not in the usage text: the reading of later DXF versions (README).
      case 'M': case 'm': o.modern = true; break;
      case 'S': case 's': o.showSummary = true; break;
      case 'T': case 't': o.traceFlag = true; break;
      case 'Z': case 'z': o.zoom = static_cast<float>(decimalValue(value())); break;
      default: return fail("error: invalid option " + word + "\r\n");
    }
  }
  if (o.dxfName.empty() || o.orvName.empty()) return fail(kMissingNameText);
  result.ok = true;
  return result;
}

std::string runSummary(const ConversionOptions& o) {
  std::string text = "TARNOVEX\r\n";
  text += "  Dxf  file : " + o.dxfName + "\r\n";
  text += "  Orva file : " + o.orvName + "\r\n";
  text += o.areaCode == 8 ? std::string("  Area      : auto\r\n")
                          : format("  Area      : %d\r\n", o.areaCode);
  text += format("  Circle    : %d\r\n", o.circleSegments);
  text += std::string("  Edge      : ") + (o.edgeFlag ? "on" : "off") + "\r\n";
  text += std::string("  Flag      : ") + (o.unitsFlag ? "US feet & inch" : "metric") + "\r\n";
  // Zero is also the default, so a run without -Z shows auto; 1.5 is printed as 1.5000, padded to
  // eight characters.
  if (o.zoom == 0.0f) {
    text += "  Zoom      : auto\r\n";
  } else {
    char line[512];
    std::snprintf(line, sizeof line, "  Zoom      : %8.4f\r\n", static_cast<double>(o.zoom));
    text += line;
  }
  return text;
}

}  // namespace tarnovex
