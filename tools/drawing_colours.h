#pragma once
// The colours every picture of orvview draws a model in: colour codes 7 to 13
// are the seven drawing colours, any other code is grey.

#include <cstdint>

namespace tarnovex::tools {

inline constexpr int kDrawingColours = 8;  // the seven and grey

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
};

// 0..6 for the colour codes 7..13 (red, yellow, green, cyan, blue, magenta,
// white), 7 (grey) for any other code.
int colourIndex(int colourCode);

// The sRGB colour of an index that colourIndex returns.
Rgb indexColour(int index);

// Its name: "red", ..., "white", "grey".
const char* indexColourName(int index);

}  // namespace tarnovex::tools
