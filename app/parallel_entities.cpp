#include "app/parallel_entities.h"

#include <algorithm>

#include "app/conversion_context.h"
#include "app/conversion_parts.h"
#include "dxf/block_memo.h"
#include "dxf/entity_start.h"
#include "dxf/group_reader.h"
#include "entities/entity_reader.h"

namespace tarnovex {

namespace {

// A part ahead starts reading this far before its cut: the entities there
// leave in the records what the entities before them left in a whole
// conversion (or nearly all of it; what differs is found and mended).
constexpr int64_t kWarmUpBytes = int64_t{32} << 10;

// The ENTITIES section cut every `chunkBytes` input bytes; a part begins at
// the first entity at or past its cut.
class SectionParts final : public PartWork {
 public:
  SectionParts(int64_t start, int64_t chunkBytes) : start_(start), chunkBytes_(chunkBytes) {}

  int64_t cut(int64_t index) const override { return start_ + index * chunkBytes_; }

  int16_t convertAhead(ConversionContext& c, int64_t cut, int64_t) override {
    const int64_t warmUp = std::min(kWarmUpBytes, 4 * chunkBytes_);
    const int64_t from = findEntityStart(*c.source, std::max(start_, cut - warmUp), cut);
    if (from < 0) return 0;
    c.input.seek(from);
    c.entity.groupCode = readGroup(c, c.entity.groupValue);
    return dispatchEntities(c);
  }

  // A VERTEX met first is, but in a faulty drawing, one of a polyline
  // reaching over the cut, whose vertices the part before reads without a
  // stop up to the SEQEND; a stray one at the top level only costs the part
  // ahead.
  bool mayBeginAt(const ConversionContext& c) const override {
    return !c.entity.groupValue.is("VERTEX");
  }

  // A 32nd of a part: 16 KB of input, about 0.15 ms of the writing thread.
  int64_t sliceKeys() const override { return std::max<int64_t>(1, chunkBytes_ / 32); }

  int16_t convertOn(ConversionContext& c, int64_t) override { return dispatchEntities(c); }

 private:
  const int64_t start_;
  const int64_t chunkBytes_;
};

}  // namespace

bool convertEntitiesInParts(ConversionContext& ctx) {
  if (!mayConvertInParts(ctx) || ctx.nesting.depth != 0) return false;
  const int64_t chunkBytes = partBytes(ctx);
  const int64_t end = ctx.source->size();
  const int64_t start = ctx.codeLinePosition;
  if (end < 0 || end - start < 2 * chunkBytes) return false;
  // Block groups kept while the parts go on: the main context reads nothing
  // meanwhile, and the parts find the groups of their instances in its memo.
  keepBlockGroups(ctx);
  SectionParts parts(start, chunkBytes);
  return convertInParts(ctx, parts, (end - start) / chunkBytes, ctx.run.threads - 1,
                        &ConversionContext::chunkLimit);
}

}  // namespace tarnovex
