#pragma once
// The board's procedural models and materials, for the object templates. Every mesh and shared
// material is built once and the same object is returned on every call.
//
// Frames (local space of the object the mesh is put on; y up, +z the object's forward):
// - objects on the block layer (blocks, button bodies) sit at world y = 1, so the floor's top is
//   at local y = -0.5; cells are 1 × 1 and centred on the object;
// - floor tiles, holes and belts sit at world y = 0: the floor's top is at local y = +0.5.

#include "app/art/Palette.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace bp::app {

// Footprint of a button body: one cell, or two cells towards +x (East) or +z (North).
enum class ButtonShape { Single, DoubleX, DoubleZ };

// Heights the models agree on.
inline constexpr float kBlockHeight = 0.34f; // a block stands from -0.5 to -0.5 + kBlockHeight
inline constexpr float kCapRestY = -0.45f;   // a cap's pivot at rest (pressed: -0.6)
inline constexpr float kArmY = -0.3f;        // pusher arms' pivot height in a button body

// Block on the block layer: a rounded tile standing on the floor.
std::shared_ptr<engine::Mesh> BlockMesh();
// A hole for 1 or 2 blocks (world y = 0). Sub-mesh 0: the pit (walls and floor); sub-mesh 1: the
// rim around the opening at floor level. The pit floor is where the lowest block rests: 0.36
// below a block on the board for a one-block hole, 1.0 below for a two-block one.
std::shared_ptr<engine::Mesh> HoleMesh(int capacity);
// A floor tile (world y = 0): top face at +0.5, a small gap to its neighbours.
std::shared_ptr<engine::Mesh> FloorTileMesh();
// A belt cell (world y = 0), running towards +z. Sub-mesh 0: the frame; sub-mesh 1: the band,
// whose texture v runs along +z (scrolling the second material's offset moves the arrows).
std::shared_ptr<engine::Mesh> BeltMesh();
// A button body's housing, from the floor (-0.5) up to -0.08, covering the shape's cells.
std::shared_ptr<engine::Mesh> ButtonBaseMesh(ButtonShape shape);
// The cap, built 0.45 above its pivot so that the pivot rests at kCapRestY; round on one cell,
// a rounded bar on two.
std::shared_ptr<engine::Mesh> ButtonCapMesh(ButtonShape shape);
// A pusher arm facing +z: the plate (0.7 wide, 1.7 when wide) at z = 0 and a short rod behind it.
std::shared_ptr<engine::Mesh> PusherArmMesh(bool wide);
// The telescoping rod behind an arm's plate (child of the arm, at rest at the arm's origin).
std::shared_ptr<engine::Mesh> ArmExtenderMesh();
// Marks lying flat (a hair thick), pointing +z: a chevron (0.2 wide), a dispenser's arrow, and
// a round pip (0.15 across) for a hole's capacity.
std::shared_ptr<engine::Mesh> ChevronMesh();
// The chevron of a cap with more than one arm: smaller, so the arms' signs keep apart.
std::shared_ptr<engine::Mesh> SmallChevronMesh();
// The signs of a dispenser's cap that carries more than one way, or an arm besides its arrow:
// narrow enough that each way keeps a lane of its own from the rim in, an arrow (a head on a
// short stem) at the rim and the arm's chevrons inside it.
std::shared_ptr<engine::Mesh> LaneChevronMesh();
std::shared_ptr<engine::Mesh> LaneArrowMesh();
std::shared_ptr<engine::Mesh> DispenseArrowMesh();
std::shared_ptr<engine::Mesh> PipMesh();
// The light sweep over a full hole: a band on the xz plane, 0.4 along x and 1 along z.
std::shared_ptr<engine::Mesh> HighlightSweepMesh();
// The ground the board stands on is drawn only where the board's shadows can fall on it: the
// floor's box and what its tallest piece throws past the floor's sides. Everywhere else the
// camera's clear colour stands for it, the colour the lit ground shows in full light, so a frame
// shades half the pixels it would with a ground plane out to the horizon.
inline constexpr float kGroundY = -0.52f;     // just under the floor tiles' undersides
inline constexpr float kTallestPieceY = 1.2f; // no piece that casts a shadow reaches higher
struct GroundArea {
    float MinX, MaxX, MinZ, MaxZ; // in the world
};
GroundArea LitGroundArea();
// The lit ground: a plane of the area's size facing up, centred on its object.
std::shared_ptr<engine::Mesh> GroundMesh();
// The ground's colour in full light under the renderer's light: the clear colour around the lit
// ground, so that the two meet without a seam.
engine::Color GroundClearColor();

// Shared materials: editing one changes every renderer that uses it.
std::shared_ptr<engine::Material> BlockMaterial();
std::shared_ptr<engine::Material> HolePitMaterial();
std::shared_ptr<engine::Material> HoleRimMaterial();
std::shared_ptr<engine::Material> FloorMaterial();
std::shared_ptr<engine::Material> BeltFrameMaterial();
// Carries the scrolling arrows; the belt animates the offset of its own copy.
std::shared_ptr<engine::Material> BeltStripesMaterial();
std::shared_ptr<engine::Material> ButtonBaseMaterial();
std::shared_ptr<engine::Material> PusherArmMaterial();
std::shared_ptr<engine::Material> ArmExtenderMaterial();
std::shared_ptr<engine::Material> HighlightSweepMaterial();
std::shared_ptr<engine::Material> MarkMaterial();
std::shared_ptr<engine::Material> DispenseArrowMaterial();
std::shared_ptr<engine::Material> PipEmptyMaterial();
std::shared_ptr<engine::Material> PipFullMaterial();
// Queue 2020: drawn after the board's opaque pieces.
std::shared_ptr<engine::Material> GroundMaterial();
// Soft glowing dots (the holes' fill effects).
std::shared_ptr<engine::Material> SparkMaterial();
// Paper bits of the win confetti (colour comes from the particles).
std::shared_ptr<engine::Material> ConfettiMaterial();
// The faint streak behind a moving block.
std::shared_ptr<engine::Material> TrailMaterial();

// A new cap material on every call, so that greying one button's cap leaves the others alone.
std::shared_ptr<engine::Material> NewButtonCapMaterial(bool dispenser);

} // namespace bp::app
