/*
 * Rebuilds chains and faces from a flat list of records with a small state machine. buildModel
 * feeds the records in order to ModelBuilder, which holds at most one open chain or face, moves it
 * into the model when its closing record arrives, and cuts it short when another sequence starts.
 * finish must come last, or a sequence still open at the end would be lost.
 */
#include "tools/orv_model.h"

#include <optional>

namespace tarnovex::tools {

namespace {

using orv::RecordKind;

ModelPoint pointOf(const OrvRecord& r) { return ModelPoint{r.x, r.height, r.y}; }

std::string recordName(size_t index) { return "record " + std::to_string(index); }

class ModelBuilder {
 public:
  explicit ModelBuilder(OrvModel& model) : model_(model) {}

  void add(size_t index, const OrvRecord& r) {
    switch (r.kind) {
      case RecordKind::ChainStart: return startChain(index, r);
      case RecordKind::ChainContinue: return continueChain(index, r, false);
      case RecordKind::ChainEnd: return continueChain(index, r, true);
      case RecordKind::FaceFirst: return startFace(index, r);
      case RecordKind::FaceNext: return addCorner(index, r);
      case RecordKind::FaceNormal: return closeFace(index, r);
    }
  }

  void finish() {
    cutChain();
    cutFace();
  }

 private:
  void note(const std::string& text) { model_.notes.push_back(text); }

  void startChain(size_t index, const OrvRecord& r) {
    cutChain();
    cutFace();
    chain_ = Chain{index, {pointOf(r)}, r.colourCode, r.style};
  }

  void continueChain(size_t index, const OrvRecord& r, bool ends) {
    if (!chain_) {
      note(recordName(index) + ": " + kindName(r.kind) + " outside a chain starts one");
      // This also cuts an open face. A stray ChainEnd starts a chain here and closes it below,
      // which leaves a chain of one point.
      startChain(index, r);
    } else {
      chain_->points.push_back(pointOf(r));
    }
    if (ends) {
      model_.chains.push_back(std::move(*chain_));
      // Moving out leaves the optional engaged, so without the reset the chain would still count
      // as open.
      chain_.reset();
    }
  }

  void startFace(size_t index, const OrvRecord& r) {
    cutChain();
    cutFace();
    face_ = Face{index, {pointOf(r)}, 0, {}, r.colourCode, r.style};
  }

  void addCorner(size_t index, const OrvRecord& r) {
    if (!face_) {
      note(recordName(index) + ": FaceNext outside a face is left out");
      return;
    }
    face_->corners.push_back(pointOf(r));
  }

  void closeFace(size_t index, const OrvRecord& r) {
    if (!face_) {
      note(recordName(index) + ": FaceNormal outside a face is left out");
      return;
    }
    Face& face = *face_;
    if (face.corners.size() < 2) {
      note("face from " + recordName(face.firstRecord) + " has no extrusion record");
    } else {
      // Up by the first word, down by the second.
      const ModelPoint e = face.corners.back();
      // A last corner with x 30 and height 0 gives 30; x 0 and height 12 gives -12.
      face.extrusion = e.x - e.height;
      face.corners.pop_back();
    }
    // Counted after the extrusion record is removed: a FaceFirst and two FaceNext records leave
    // two corners. The face is noted but still kept.
    if (face.corners.size() < 3) {
      note("face from " + recordName(face.firstRecord) + " has fewer than 3 corners");
    }
    face.normal = pointOf(r);
    model_.faces.push_back(std::move(face));
    face_.reset();
  }

  void cutChain() {
    if (!chain_) return;
    note("chain from " + recordName(chain_->firstRecord) + " has no ChainEnd");
    model_.chains.push_back(std::move(*chain_));
    chain_.reset();
  }

  void cutFace() {
    if (!face_) return;
    note("face from " + recordName(face_->firstRecord) + " has no FaceNormal");
    // No corner is taken as the extrusion here, so extrusion and normal stay zero.
    model_.faces.push_back(std::move(*face_));
    face_.reset();
  }

  OrvModel& model_;
  std::optional<Chain> chain_;
  std::optional<Face> face_;
};

}  // namespace

OrvModel buildModel(const std::vector<OrvRecord>& records) {
  OrvModel model;
  ModelBuilder builder(model);
  for (size_t i = 0; i < records.size(); ++i) builder.add(i, records[i]);
  builder.finish();
  return model;
}

}  // namespace tarnovex::tools
