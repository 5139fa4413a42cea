/*
 * Resets the layer and block lists together with the cache of indices into the layers, so that
 * neither outlives the other.
 */
#include "dxf/name_store.h"

#include "app/conversion_context.h"

namespace tarnovex {

int16_t initNameStore(ConversionContext& ctx) {
  ctx.names.layers.clear();
  ctx.names.blocks.clear();
  ctx.names.layers.ignoreCase(ctx.run.modern);
  ctx.names.blocks.ignoreCase(ctx.run.modern);
  // The cache tells lists apart by size alone: a new list of 3 layers would get the indices kept
  // for an old 3.
  ctx.names.layerCache.clear();
  ctx.names.layerTableRead = false;
  return 1;
}

int16_t releaseNameStore(ConversionContext& ctx) {
  ctx.names.layers.clear();
  ctx.names.blocks.clear();
  ctx.names.layerCache.clear();
  return 1;
}

}  // namespace tarnovex
