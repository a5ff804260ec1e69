// The font rasteriser's implementation: the desktop links the system's libstb, which the browser
// build does not have.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
