#include "entities/instance_parts.h"

#include <algorithm>

#include "app/conversion_context.h"
#include "app/conversion_parts.h"

namespace tarnovex {

namespace {

// An array goes in parts when it reads at least the groups of two parts of
// the ENTITIES section (a group takes some 16 bytes): for less, starting the
// threads would cost more than they save.
constexpr int64_t kBytesPerGroup = 16;
// The ORV bytes a part should write: few enough to be kept while the parts
// before it are written, many enough that the instance each part converts
// first, to take on the block's state, is a small share of its work. And at
// least this many parts a thread, for the threads to balance.
constexpr int64_t kPartBytes = int64_t{64} << 10;
constexpr int64_t kPartsPerThread = 4;

// The instances from `first` on, cut every `perPart` instances.
class InstanceParts final : public PartWork {
 public:
  InstanceParts(const InstanceArray& array, int64_t first, int64_t perPart)
      : array_(array), first_(first), perPart_(perPart) {}

  int64_t cut(int64_t index) const override { return first_ + index * perPart_; }

  // The state is the one at instance `stateKey`: the transform is stepped on
  // from there to the instance before the cut, which is converted for the
  // groups the block's entities leave behind.
  int16_t convertAhead(ConversionContext& c, int64_t cut, int64_t stateKey) override {
    if (stateKey >= cut) return expandInstancesFrom(c, array_, stateKey);
    placeAtInstance(c, array_, stateKey, cut - 1);
    return expandInstancesFrom(c, array_, cut - 1);
  }

  int16_t convertOn(ConversionContext& c, int64_t key) override {
    return expandInstancesFrom(c, array_, key);
  }

 private:
  const InstanceArray array_;
  const int64_t first_;
  const int64_t perPart_;
};

}  // namespace

bool mayExpandInParts(const ConversionContext& ctx, const InstanceArray& array) {
  return array.count() >= 2 && ctx.nesting.depth == 1 && mayConvertInParts(ctx);
}

bool expandInstancesInParts(ConversionContext& ctx, const InstanceArray& array, int64_t first,
                            const InstanceCost& cost) {
  const int64_t count = array.count() - first;
  const int64_t groups = std::max<int64_t>(1, cost.groups);
  if (count < 2 || count < 2 * partBytes(ctx) / kBytesPerGroup / groups) return false;
  const int threads = ctx.run.threads - 1;
  const int64_t perPart = std::max<int64_t>(
      1, std::min(kPartBytes / std::max<int64_t>(1, cost.bytes),
                  count / (int64_t{threads} * kPartsPerThread + 1)));
  InstanceParts parts(array, first, perPart);
  return convertInParts(ctx, parts, (count + perPart - 1) / perPart, threads,
                        &ConversionContext::instanceLimit);
}

}  // namespace tarnovex
