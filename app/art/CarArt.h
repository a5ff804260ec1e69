#pragma once
// The cars of the skin collection, built by code: each skin a body style (hatchback, sedan,
// sports car, pickup, van, ...) in its own colours, with wheels, windows, lights and the details
// of its style. A car faces +z, stands on y = 0 and is about 2 units long.

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace bp::app {

enum class CarStyle {
    Hatchback,
    Sedan,
    Sports,
    Suv,
    Pickup,
    Van,
    Beetle,
    Racer,
    Taxi,
    Police,
    Jeep,
    Limo,
    Buggy,
    Truck
};

struct CarLook {
    std::string Name;
    CarStyle Style;
    engine::Color Body;
    engine::Color Accent; // stripes, roof, spoiler, bed
};

// The look of each skin id from 1; ids past the list reuse it in a cycle.
const std::vector<CarLook>& CarLooks();
const CarLook& CarLookOf(int skinId);

// The car's mesh, coloured per vertex (one lit white material draws it). Built once per skin.
std::shared_ptr<engine::Mesh> CarMesh(int skinId);

} // namespace bp::app
