/*
 * Maps colour codes to a fixed palette through a small index that the colour and name lookups
 * share.
 */
#include "tools/drawing_colours.h"

namespace tarnovex::tools {

namespace {

struct NamedColour {
  Rgb rgb;
  const char* name;
};

constexpr NamedColour kColours[kDrawingColours] = {
    {{255, 0, 0}, "red"},       {{255, 255, 0}, "yellow"}, {{0, 255, 0}, "green"},
    {{0, 255, 255}, "cyan"},    {{0, 0, 255}, "blue"},     {{255, 0, 255}, "magenta"},
    {{255, 255, 255}, "white"}, {{128, 128, 128}, "grey"}};

}  // namespace

int colourIndex(int colourCode) {
  // The table above must keep this order: code 9 gives index 2, green.
  return colourCode >= 7 && colourCode <= 13 ? colourCode - 7 : kDrawingColours - 1;
}

Rgb indexColour(int index) { return kColours[index].rgb; }

const char* indexColourName(int index) { return kColours[index].name; }

}  // namespace tarnovex::tools
