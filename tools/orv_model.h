#pragma once
// Groups the vertex records of an ORV file into the chains and faces they
// describe, noting every record that is out of its place in a sequence.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/orv_reader.h"

namespace tarnovex::tools {

struct ModelPoint {
  int x = 0, height = 0, y = 0;
};

// An open polyline of visible edges, drawn with the colour code and style of
// its first record.
struct Chain {
  size_t firstRecord = 0;
  std::vector<ModelPoint> points;
  int colourCode = 0;
  int style = 0;
};

// A flat polygon; `extrusion` lifts a copy of it (negative: lowers), which
// makes the face a prism.
struct Face {
  size_t firstRecord = 0;
  std::vector<ModelPoint> corners;
  int extrusion = 0;
  ModelPoint normal;
  int colourCode = 0;
  int style = 0;  // the converter's edge flag
};

struct OrvModel {
  std::vector<Chain> chains;
  std::vector<Face> faces;
  std::vector<std::string> notes;  // records out of sequence, in file order
};

// Chains start at ChainStart and end after ChainEnd; faces run from FaceFirst
// to FaceNormal, the last FaceNext before the normal being the extrusion.
// Out of sequence: a ChainContinue or ChainEnd outside a chain starts one; a
// FaceNext or FaceNormal outside a face is left out; a chain or face that the
// next sequence (or the end of the file) cuts short is kept as read. Each of
// these adds a note.
OrvModel buildModel(const std::vector<OrvRecord>& records);

}  // namespace tarnovex::tools
