#pragma once
// Marks that let the board read at a glance from the camera, set up from the level's data on a
// piece's first frame:
// - on every button cap, a chevron per cell of push for each active arm, pointing its way, so a
//   two-cell push shows two and an arm facing the camera shows on the cap's top;
// - on a dispenser's cap, an arrow for each way its blocks come out; where the cap carries an arm
//   or arrows more than one way, each way keeps a lane from the rim in, its arrow at the rim and
//   the arm's chevrons inside it;
// - along a hole's near rim, a pip for each block it takes, lit as blocks fall in;
// - a dispenser's charge, a badge beside its cap on the first side the layout leaves free.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace bp {
class ButtonPusherView;
class ConsumerView;
class PushersAnimator;
} // namespace bp

namespace engine {
class MeshRenderer;
class WorldAnchor;
} // namespace engine

namespace bp::app {

// On a button body's cap; `Centre` is the middle of the body's cells in the cap's frame. On a
// dispenser's cap, `Dispenser` names it, so the chevrons keep clear of its arrows.
class ArmMarks : public engine::Component {
public:
    bp::PushersAnimator* Pushers = nullptr;
    const bp::ButtonPusherView* Dispenser = nullptr;
    engine::Vector3 Centre;
    int Chevrons() const { return m_chevrons; }
    void Start() override;

private:
    int m_chevrons = 0;
};

// On a dispenser button.
class DispenserArrows : public engine::Component {
public:
    bp::ButtonPusherView* View = nullptr;
    int Arrows() const { return m_arrows; }
    void Start() override;

private:
    int m_arrows = 0;
};

// On a button: places its charge's badge (a label kept over a point of the board) past
// the cap's far rim, or, where a button stands in that cell, beside the cap east, west or south,
// the first whose cell holds no button, so the digit never covers a neighbour's cap or badge.
class ChargeBadge : public engine::Component {
public:
    bp::ButtonPusherView* View = nullptr;
    engine::WorldAnchor* Anchor = nullptr;
    void Start() override;
};

// On a hole.
class HoleMarks : public engine::Component {
public:
    bp::ConsumerView* View = nullptr;
    int Marks() const { return static_cast<int>(m_pips.size()); }
    int Lit() const { return m_lit; }
    void Start() override;
    void Update() override;

private:
    std::vector<engine::MeshRenderer*> m_pips;
    int m_lit = 0;
};

} // namespace bp::app
