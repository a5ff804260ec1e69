/*
 * Builds car meshes from boxes, cylinders and spheres with vertex colours. A skin id picks a look,
 * the look's style picks the proportions, and these place the shared body, cabin, wheels and
 * lights before a switch adds the details of the style. The parts all go into one MeshBuilder,
 * whose current colour is set before a shape is added. Finished meshes stay in a static map keyed
 * by skin id, so a later call with the same id returns the same shared mesh.
 */
#include "app/art/CarArt.h"

#include "engine/render/MeshBuilder.h"

#include <map>

namespace bp::app {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

const Color kGlass = Color::Hex(0x27384A);
const Color kTyre = Color::Hex(0x23262B);
const Color kHub = Color::Hex(0xC9CED6);
const Color kHeadlight = Color::Hex(0xFFF4C2);
const Color kTaillight = Color::Hex(0xE2413B);
const Color kBumper = Color::Hex(0x3A3F47);
const Color kChrome = Color::Hex(0xDDE2E8);

// The proportions a style is built from (units; the car is centred on x = 0, z = 0).
struct Shape {
    float length = 2.0f, width = 1.0f;
    float bodyHeight = 0.42f, ground = 0.16f;                           // lower body, and its clearance
    float cabinLength = 1.0f, cabinHeight = 0.38f, cabinOffset = -0.1f; // along z from the centre
    float cabinInset = 0.08f; // narrower than the body by this on each side
    float wheelRadius = 0.22f, wheelWidth = 0.16f, wheelBase = 1.25f;
    float round = 0.1f; // edge radius of the body
};

// Starts from the defaults in Shape and overrides only what differs, so changing a default also
// changes the styles that leave it alone. Sedan, Taxi and Police use the defaults whole and differ
// only in BuildCar.
Shape ShapeOf(CarStyle style) {
    Shape s;
    switch (style) {
    case CarStyle::Hatchback:
        s.length = 1.75f, s.cabinLength = 0.95f, s.cabinOffset = -0.2f, s.wheelBase = 1.1f;
        break;
    case CarStyle::Sedan:
    case CarStyle::Taxi:
    case CarStyle::Police:
        break;
    case CarStyle::Sports:
        s.bodyHeight = 0.32f, s.ground = 0.12f, s.cabinHeight = 0.28f, s.cabinLength = 0.8f,
        s.cabinOffset = -0.15f;
        s.width = 1.05f;
        break;
    case CarStyle::Suv:
        s.bodyHeight = 0.5f, s.ground = 0.24f, s.cabinHeight = 0.44f, s.cabinLength = 1.25f,
        s.cabinOffset = -0.2f;
        s.wheelRadius = 0.27f, s.width = 1.08f;
        break;
    case CarStyle::Pickup:
        // The cab spans z from -0.1 to 0.6, which leaves the rear of the 2.2 long body free for
        // the bed.
        s.length = 2.2f, s.bodyHeight = 0.46f, s.ground = 0.24f, s.cabinLength = 0.7f, s.cabinOffset = 0.25f;
        s.cabinHeight = 0.42f, s.wheelRadius = 0.26f, s.wheelBase = 1.45f;
        break;
    case CarStyle::Van:
        s.bodyHeight = 0.5f, s.cabinHeight = 0.52f, s.cabinLength = 1.6f, s.cabinOffset = -0.12f,
        s.cabinInset = 0.04f;
        break;
    case CarStyle::Beetle:
        // The edge radius of 0.19 is just under half the body height of 0.4, so the sides come out
        // almost fully round.
        s.length = 1.7f, s.bodyHeight = 0.4f, s.cabinLength = 0.85f, s.cabinOffset = -0.05f, s.round = 0.19f;
        s.wheelBase = 1.05f;
        break;
    case CarStyle::Racer:
        s.length = 2.2f, s.width = 0.7f, s.bodyHeight = 0.22f, s.ground = 0.1f, s.cabinLength = 0.45f;
        s.cabinHeight = 0.18f, s.cabinOffset = -0.15f, s.wheelRadius = 0.24f, s.wheelWidth = 0.22f,
        s.wheelBase = 1.45f;
        break;
    case CarStyle::Jeep:
        // No cabin is built for this style, but cabinOffset still places the roll bar and the
        // windscreen.
        s.length = 1.8f, s.bodyHeight = 0.45f, s.ground = 0.26f, s.cabinLength = 0.9f, s.cabinOffset = -0.25f;
        s.wheelRadius = 0.27f, s.round = 0.04f, s.wheelBase = 1.15f;
        break;
    case CarStyle::Limo:
        s.length = 2.6f, s.cabinLength = 1.6f, s.cabinOffset = -0.1f, s.wheelBase = 1.85f;
        break;
    case CarStyle::Buggy:
        // Clearance equals the wheel radius, so the underside of the body is level with the axles.
        s.length = 1.6f, s.bodyHeight = 0.26f, s.ground = 0.3f, s.cabinLength = 0.7f, s.cabinHeight = 0.34f;
        s.wheelRadius = 0.3f, s.wheelWidth = 0.22f, s.wheelBase = 1.1f, s.width = 0.9f;
        break;
    case CarStyle::Truck:
        s.length = 2.3f, s.bodyHeight = 0.5f, s.ground = 0.26f, s.cabinLength = 0.65f, s.cabinHeight = 0.5f;
        // The large offset moves the cab forward to z 0.325 to 0.975, making room for the box body
        // behind it.
        s.cabinOffset = 0.65f, s.wheelRadius = 0.26f, s.wheelBase = 1.5f, s.width = 1.05f;
        break;
    }
    return s;
}

MeshBuilder& Box(MeshBuilder& b, const Color& c, const Vector3& size, const Vector3& at) {
    return b.SetColor(c).Box(size, MeshBuilder::Place(at));
}

void Wheels(MeshBuilder& b, const Shape& s) {
    // The outer face of a wheel stands 0.03 outside the body: at width 1 and wheel width 0.16 the
    // centre is at x = 0.45 and the wheel spans 0.37 to 0.53. The centre height equals the radius,
    // so the tyres touch y = 0.
    const float x = s.width / 2 - s.wheelWidth / 2 + 0.03f, y = s.wheelRadius;
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            Vector3 at{sx * x, y, sz * s.wheelBase / 2};
            // The quarter turn about z lays the cylinder's axis along x, the axle direction.
            b.SetColor(kTyre).Cylinder(s.wheelRadius, s.wheelWidth, 16, true,
                                       MeshBuilder::Place(at, {0, 0, 90}));
            // The hub is 0.02 wider than the tyre, so it shows by 0.01 on both faces instead of
            // being buried inside.
            b.SetColor(kHub).Cylinder(s.wheelRadius * 0.5f, s.wheelWidth + 0.02f, 12, true,
                                      MeshBuilder::Place(at, {0, 0, 90}));
        }
}

// Windows on the cabin: a dark band round its sides, the windscreen and the rear window, set a
// hair outside the cabin's faces.
void Windows(MeshBuilder& b, const Shape& s, float cabinBottom) {
    const float h = s.cabinHeight * 0.62f, y = cabinBottom + s.cabinHeight * 0.5f;
    const float w = s.width - 2 * s.cabinInset, l = s.cabinLength;
    // Two crossed boxes make all the windows. This one is wider but shorter than the cabin, so it
    // shows only at the sides; the next is longer but narrower, so it shows only at the front and
    // back. For a sedan this box is 0.86 wide and 0.82 long, against a cabin of 0.84 by 1.0.
    Box(b, kGlass, {w + 0.02f, h, l * 0.82f}, {0, y, s.cabinOffset});
    Box(b, kGlass, {w * 0.86f, h, l + 0.02f}, {0, y, s.cabinOffset});
}

void Lights(MeshBuilder& b, const Shape& s) {
    // Lamps are centred on the end faces of the body, so half their depth, 0.02, stands out. At
    // width 1 a headlight covers x from 0.23 to 0.43.
    const float y = s.ground + s.bodyHeight * 0.62f, x = s.width / 2 - 0.17f;
    for (float sx : {-1.f, 1.f}) {
        Box(b, kHeadlight, {0.2f, 0.09f, 0.04f}, {sx * x, y, s.length / 2});
        Box(b, kTaillight, {0.18f, 0.08f, 0.04f}, {sx * x, y, -s.length / 2});
    }
    Box(b, kBumper, {s.width * 0.92f, 0.08f, 0.06f}, {0, s.ground + 0.05f, s.length / 2});
    Box(b, kBumper, {s.width * 0.92f, 0.08f, 0.06f}, {0, s.ground + 0.05f, -s.length / 2});
}

// Adds the parts common to the styles first, then the details, which rely on bodyTop and
// cabinBottom to sit on the right surface. Nothing is cut away: overlapping parts simply hide each
// other, so a band or trim has to be slightly larger than the body to be seen.
MeshBuilder BuildCar(const CarLook& look) {
    const Shape s = ShapeOf(look.Style);
    MeshBuilder b;
    const float bodyTop = s.ground + s.bodyHeight;
    // Lower body.
    b.SetColor(look.Body).RoundedBox({s.width, s.bodyHeight, s.length}, s.round, 3,
                                     MeshBuilder::Place({0, s.ground + s.bodyHeight / 2, 0}));
    // Cabin (a hair into the body so the two meet without a seam).
    const float cabinBottom = bodyTop - 0.02f;
    // These two styles spend the accent colour on their added parts, so their cabin keeps the body
    // colour.
    const Color cabin =
        look.Style == CarStyle::Beetle || look.Style == CarStyle::Racer ? look.Body : look.Accent;
    // The cap keeps the radius below half the cabin height. For a Beetle 0.19 * 1.2 = 0.228 is cut
    // to 0.38 / 2.2, about 0.173; a sedan keeps 0.12.
    const float cabinRound = std::min(s.round * 1.2f, s.cabinHeight / 2.2f);
    if (look.Style != CarStyle::Buggy && look.Style != CarStyle::Jeep)
        b.SetColor(cabin).RoundedBox({s.width - 2 * s.cabinInset, s.cabinHeight, s.cabinLength}, cabinRound,
                                     3,
                                     MeshBuilder::Place({0, cabinBottom + s.cabinHeight / 2, s.cabinOffset}));
    Wheels(b, s);
    Lights(b, s);

    switch (look.Style) {
    case CarStyle::Sports:
        // The spoiler blade spans 0.14 to 0.18 above the body, and its posts run from 0.01 below
        // the body top to 0.15 above, so they sink into both.
        Box(b, look.Accent, {s.width * 0.9f, 0.04f, 0.22f}, {0, bodyTop + 0.16f, -s.length / 2 + 0.12f});
        for (float sx : {-0.32f, 0.32f})
            Box(b, look.Accent, {0.05f, 0.16f, 0.06f}, {sx, bodyTop + 0.07f, -s.length / 2 + 0.12f});
        // The stripe is centred 0.002 above the body top, so 0.007 of its 0.01 thickness shows and
        // its upper face doesn't coincide with the body's.
        Box(b, look.Accent, {0.16f, 0.01f, s.length * 0.98f}, {0, bodyTop + 0.002f, 0});
        break;
    case CarStyle::Suv:
        for (float sx : {-0.3f, 0.3f})
            Box(b, kChrome, {0.04f, 0.05f, s.cabinLength * 0.9f},
                {sx, cabinBottom + s.cabinHeight + 0.03f, s.cabinOffset});
        break;
    case CarStyle::Pickup: {
        // The open bed behind the cab: side walls and a tailgate in the accent colour.
        const float bedLength = s.length / 2 + s.cabinOffset - s.cabinLength / 2 - 0.05f;
        const float bedZ = -s.length / 2 + bedLength / 2 + 0.02f;
        for (float sx : {-1.f, 1.f})
            Box(b, look.Accent, {0.06f, 0.16f, bedLength},
                {sx * (s.width / 2 - 0.05f), bodyTop + 0.07f, bedZ});
        Box(b, look.Accent, {s.width - 0.06f, 0.16f, 0.06f}, {0, bodyTop + 0.07f, -s.length / 2 + 0.05f});
        break;
    }
    case CarStyle::Van:
        Box(b, kChrome, {0.03f, 0.2f, 0.02f}, {s.width / 2 + 0.005f, s.ground + s.bodyHeight * 0.6f, 0.1f});
        break;
    case CarStyle::Beetle:
        // One flattened sphere over each wheel position. It reaches x = 0.58, past the tyre's
        // outer face at 0.53, and so forms a mudguard.
        for (float sz : {-1.f, 1.f})
            for (float sx : {-1.f, 1.f})
                b.SetColor(look.Accent)
                    .Sphere(
                        0.2f, 12, 8,
                        MeshBuilder::Place({sx * (s.width / 2 - 0.1f), s.ground + 0.3f, sz * s.wheelBase / 2},
                                           {}, {0.9f, 0.8f, 1.2f}));
        break;
    case CarStyle::Racer:
        // The rear wing is wider than the 0.7 body. The post two lines down spans y from 0.25,
        // inside the body, to 0.55, the middle of the wing.
        Box(b, look.Accent, {1.1f, 0.05f, 0.3f}, {0, s.ground + 0.45f, -s.length / 2 + 0.1f});
        Box(b, look.Accent, {1.0f, 0.04f, 0.22f}, {0, s.ground + 0.05f, s.length / 2 - 0.05f});
        Box(b, look.Accent, {0.06f, 0.3f, 0.1f}, {0, s.ground + 0.3f, -s.length / 2 + 0.15f});
        // Its centre is at y = 0.46, so the sphere rises to 0.58, above the cabin roof at 0.48.
        b.SetColor(kTyre).Sphere(0.12f, 12, 8, MeshBuilder::Place({0, bodyTop + 0.14f, s.cabinOffset}));
        break;
    case CarStyle::Taxi:
        // Only 0.005 of this box shows on each side; the rest is inside the body. The roof sign
        // below is centred half its height above the roof, so it rests on it.
        Box(b, Color::Hex(0x2B2B2B), {s.width + 0.01f, 0.06f, s.length * 0.7f},
            {0, s.ground + s.bodyHeight * 0.45f, 0});
        Box(b, Color::Hex(0xFFF6D6), {0.36f, 0.12f, 0.16f},
            {0, cabinBottom + s.cabinHeight + 0.06f, s.cabinOffset});
        break;
    case CarStyle::Police:
        // Red is on the -x side and blue on the +x side, with a gap of 0.04 between them.
        Box(b, Color::Hex(0xE2413B), {0.2f, 0.1f, 0.14f},
            {-0.12f, cabinBottom + s.cabinHeight + 0.05f, s.cabinOffset});
        Box(b, Color::Hex(0x3C7BE6), {0.2f, 0.1f, 0.14f},
            {0.12f, cabinBottom + s.cabinHeight + 0.05f, s.cabinOffset});
        Box(b, Color::White(), {s.width + 0.01f, 0.12f, s.length * 0.5f},
            {0, s.ground + s.bodyHeight * 0.55f, 0});
        break;
    case CarStyle::Jeep:
        // An open top: a roll bar over the seats and a spare wheel on the back.
        Box(b, look.Accent, {s.width - 0.1f, 0.06f, 0.06f}, {0, bodyTop + 0.3f, s.cabinOffset});
        for (float sx : {-1.f, 1.f})
            Box(b, look.Accent, {0.06f, 0.3f, 0.06f},
                {sx * (s.width / 2 - 0.08f), bodyTop + 0.15f, s.cabinOffset});
        Box(b, kGlass, {s.width - 0.14f, 0.2f, 0.04f}, {0, bodyTop + 0.1f, s.cabinOffset + 0.45f});
        // Turned about x so that the wheel's axis lies along z. The centre is half the 0.14
        // thickness behind the tail, so the spare touches the body.
        b.SetColor(kTyre).Cylinder(
            s.wheelRadius * 0.9f, 0.14f, 16, true,
            MeshBuilder::Place({0, s.ground + s.bodyHeight * 0.6f, -s.length / 2 - 0.07f}, {90, 0, 0}));
        break;
    case CarStyle::Limo:
        Box(b, kChrome, {s.width + 0.01f, 0.03f, s.length * 0.9f}, {0, s.ground + s.bodyHeight * 0.7f, 0});
        break;
    case CarStyle::Buggy:
        for (float sx : {-1.f, 1.f}) {
            Box(b, look.Accent, {0.05f, 0.4f, 0.05f}, {sx * 0.35f, bodyTop + 0.2f, -0.35f});
            // At 0.75 long, the rail ends flush with the outer faces of the posts at z = -0.35 and
            // 0.35.
            Box(b, look.Accent, {0.05f, 0.05f, 0.75f}, {sx * 0.35f, bodyTop + 0.4f, 0.0f});
            Box(b, look.Accent, {0.05f, 0.4f, 0.05f}, {sx * 0.35f, bodyTop + 0.2f, 0.35f});
        }
        b.SetColor(kTyre).Sphere(0.1f, 10, 6, MeshBuilder::Place({0, bodyTop + 0.12f, -0.05f}));
        break;
    case CarStyle::Truck: {
        // A box body behind the cab.
        const float boxLength = s.length - s.cabinLength - 0.15f;
        Box(b, look.Accent, {s.width, 0.55f, boxLength}, {0, bodyTop + 0.27f, -s.length / 2 + boxLength / 2});
        break;
    }
    case CarStyle::Hatchback:
    case CarStyle::Sedan:
        break;
    }
    // Buggy and Jeep have no cabin to carry glass; the Racer has one but goes without windows.
    if (look.Style != CarStyle::Buggy && look.Style != CarStyle::Jeep && look.Style != CarStyle::Racer)
        Windows(b, s, cabinBottom);
    return b;
}

} // namespace

// A look's position is its skin id minus one, so inserting or reordering entries changes the car
// that existing ids show. The list is built on the first call and lives until the program ends, so
// references to it stay valid.
const std::vector<CarLook>& CarLooks() {
    static const std::vector<CarLook> looks = {
        {"Pebble", CarStyle::Hatchback, Color::Hex(0xF2C14E), Color::Hex(0xF7E7B4)},
        {"Sprout", CarStyle::Beetle, Color::Hex(0x7BC67E), Color::Hex(0x5AA25E)},
        {"Tangerine", CarStyle::Sedan, Color::Hex(0xF28C38), Color::Hex(0xF9C89B)},
        {"Bluebell", CarStyle::Van, Color::Hex(0x6FA8DC), Color::Hex(0xEAF2FB)},
        {"Minty", CarStyle::Jeep, Color::Hex(0x7FD1C2), Color::Hex(0x3F6F67)},
        {"Cherry", CarStyle::Sports, Color::Hex(0xE04B4B), Color::Hex(0xFFFFFF)},
        {"Sunny", CarStyle::Taxi, Color::Hex(0xF7CF3B), Color::Hex(0xF7CF3B)},
        {"Ink", CarStyle::Police, Color::Hex(0x2E3A59), Color::Hex(0x2E3A59)},
        {"Cocoa", CarStyle::Pickup, Color::Hex(0x9B6A4A), Color::Hex(0x6B4530)},
        {"Rocket", CarStyle::Racer, Color::Hex(0xE5533D), Color::Hex(0x26313D)},
        {"Thunder", CarStyle::Suv, Color::Hex(0x48506B), Color::Hex(0x48506B)},
        {"Glacier", CarStyle::Limo, Color::Hex(0xF4F7FA), Color::Hex(0xDCE3EA)},
        {"Lava", CarStyle::Buggy, Color::Hex(0xFF7A1A), Color::Hex(0x2B2B2B)},
        {"Comet", CarStyle::Sports, Color::Hex(0x9A6BE0), Color::Hex(0xFFD84D)},
        {"Royal", CarStyle::Truck, Color::Hex(0x2F5DB8), Color::Hex(0xF2F2F2)},
        {"Nebula", CarStyle::Racer, Color::Hex(0x2BB6A8), Color::Hex(0xF25F8A)},
        {"Aurora", CarStyle::Beetle, Color::Hex(0xF49AC1), Color::Hex(0xFFFFFF)},
        {"Phantom", CarStyle::Suv, Color::Hex(0x1E1F24), Color::Hex(0xC9A34A)},
    };
    return looks;
}

const CarLook& CarLookOf(int skinId) {
    const auto& looks = CarLooks();
    size_t n = looks.size();
    // With 18 looks, ids 1 and 19 both give index 0 and id 18 gives 17. Ids below 1 take the first
    // look, tested before the subtraction so that no negative number is turned into size_t.
    size_t i = skinId < 1 ? 0 : size_t(skinId - 1) % n;
    return looks[i];
}

// The cache key is the id as passed, not the look it wraps to, so ids 1 and 19 get separate meshes
// of the same car. Callers share the returned mesh, and a change made to it shows wherever that id
// is used.
std::shared_ptr<engine::Mesh> CarMesh(int skinId) {
    static std::map<int, std::shared_ptr<engine::Mesh>> meshes;
    auto& mesh = meshes[skinId];
    if (!mesh) mesh = BuildCar(CarLookOf(skinId)).Build("Car" + std::to_string(skinId));
    return mesh;
}

} // namespace bp::app
