/*
 * Prints a parsed ORV file as plain text. dumpText merges the separate header and record lists
 * back into file order by their offsets, then groups the records with buildModel to get the
 * sequence notes and the counts for the summary. The header checks were made while reading; here
 * their notes are just laid out.
 */
#include "tools/orv_dump.h"

#include "tools/orv_model.h"

namespace tarnovex::tools {

namespace {

std::string str(long long value) { return std::to_string(value); }

// "  label: as expected", or "  label: differs" and one indented line per note.
void checkLines(std::string& out, const char* label, const std::vector<std::string>& notes) {
  // An empty list of notes means that the check passed.
  out += std::string("  ") + label + (notes.empty() ? ": as expected\n" : ": differs\n");
  for (const std::string& n : notes) out += "    " + n + "\n";
}

void headerLines(std::string& out, size_t number, const OrvHeader& h) {
  out += "header " + str(static_cast<long long>(number)) + " at offset " +
         str(static_cast<long long>(h.offset)) + ", " + str(static_cast<long long>(h.size)) +
         " bytes\n";
  checkLines(out, "signature", h.signatureNotes);
  out += "  area: code " + str(h.areaCode) + ", name " + h.areaName + "\n";
  // A unit system other than 0 or 1 is printed as a bare number.
  const char* units = h.units == 0 ? " (metric)" : h.units == 1 ? " (feet & inch)" : "";
  out += "  units: " + str(h.units) + units + "\n";
  for (const std::string& n : h.scaleLineNotes) out += "    " + n + "\n";
  out += "  view centre: x " + str(h.viewCenterX) + ", y " + str(h.viewCenterY) + "\n";
  out += "  view size: " + str(h.viewSize) + "\n";
  out += "  eye: x " + str(h.eyeX) + ", height " + str(h.eyeHeight) + ", y " + str(h.eyeY) + "\n";
  checkLines(out, "setup lines", h.setupLineNotes);
  checkLines(out, "fixed lines", h.fixedLineNotes);
  checkLines(out, "word table", h.wordTableNotes);
}

}  // namespace

std::string recordLine(size_t index, const OrvRecord& r) {
  return "record " + str(static_cast<long long>(index)) + " at offset " +
         str(static_cast<long long>(r.offset)) + ": " + kindName(r.kind) + " x " + str(r.x) +
         " height " + str(r.height) + " y " + str(r.y) + " colour " + str(r.colourCode) +
         " style " + str(r.style);
}

std::string dumpText(const OrvFile& file) {
  std::string out;
  // Headers and records in file order.
  size_t h = 0;
  // One turn more than there are records: the last prints the headers that follow the final
  // record, or all of them when there are no records.
  for (size_t r = 0; r <= file.records.size(); ++r) {
    const size_t next = r < file.records.size() ? file.records[r].offset : SIZE_MAX;
    // h runs on across the turns, so a header is printed once, before the first record with a
    // higher offset. Headers are numbered from 1, records from 0.
    for (; h < file.headers.size() && file.headers[h].offset < next; ++h) {
      headerLines(out, h + 1, file.headers[h]);
    }
    if (r < file.records.size()) out += recordLine(r, file.records[r]) + "\n";
  }
  const OrvModel model = buildModel(file.records);
  for (const std::string& n : model.notes) out += "note: " + n + "\n";
  if (file.error) out += "error: " + file.error->message + "\n";
  out += "summary: chains " + str(static_cast<long long>(model.chains.size())) + ", faces " +
         str(static_cast<long long>(model.faces.size())) + ", records " +
         str(static_cast<long long>(file.records.size())) + ", headers " +
         str(static_cast<long long>(file.headers.size())) + "\n";
  return out;
}

}  // namespace tarnovex::tools
