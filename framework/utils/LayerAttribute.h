#pragma once
// Markers for integer fields that hold a layer number or a layer mask. C++ keeps no attributes
// on fields at run time, so these are empty types that declarations name to say how to read the
// number, e.g. `int RayMask = 0; // LayerMaskAttribute`; nothing reads them at run time.

namespace bp {

struct LayerAttribute {};
struct LayerMaskAttribute {};

} // namespace bp
