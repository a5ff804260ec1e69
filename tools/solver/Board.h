#pragma once
// The movement rule as the tools model it: a layout compiled into cell tables, the states a board
// rests in between taps, and one tap played out as timed events from rest to rest.

#include "tools/solver/Layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bp::tools {

constexpr int kMaxBlocks = levelformat::kMaxBlocks; // blocks on the board at once, dispensed ones included
constexpr int kMaxHoles = static_cast<int>(levelformat::kMaxHoles);
constexpr int kMaxSlots = 16; // (button, direction) pairs that hold blocks to dispense
constexpr int kMaxButtons = static_cast<int>(levelformat::kMaxButtons);

// Event durations in ticks. A tween of d seconds made at tick t ends at t + ticks(d); events that
// fall on one tick are ties, resolved by TieOrder.
struct Timing {
    int TicksPerSecond = 20;
    int Push = 5;              // a pusher's shove, 0.25 s
    int BeltStep = 10;         // one belt cell, 0.5 s
    int Dispense = 2;          // a dispensed block into a free cell, 0.1 s
    int DispenseIntoBlock = 3; // a dispensed block shoving the block ahead, 0.15 s
    int Drop = 12;             // the fall into a hole, 0.6 s

    // The durations exactly (every one is a whole number of 0.05 s, and of 60 fps frames).
    static Timing Nominal() { return {}; }
    // Whole frames at a fixed frame rate: a tween ends on the first frame at or after its length.
    static Timing Frames(int fps);
    std::string Name() const;
};

// Order of events that fall on the same tick. The game updates tweens in creation order; the
// others stand for a game whose frames split or merge those moments differently.
enum class TieOrder : uint8_t { Creation, Reverse, Shuffled };

struct SimOptions {
    Timing Time = Timing::Nominal();
    TieOrder Ties = TieOrder::Creation;
    uint32_t Seed = 0; // for TieOrder::Shuffled
};

// A board at rest: the blocks still on the block layer in the board's list order (which decides
// which of two blocks sharing a cell a lookup finds), the blocks caught per hole, and the blocks
// left per dispenser slot. Blocks that have dropped into a hole are only counted.
struct State {
    uint8_t NumBlocks = 0;
    int8_t X[kMaxBlocks]{};
    int8_t Z[kMaxBlocks]{};
    uint8_t HoleCount[kMaxHoles]{};
    uint8_t Waiting[kMaxSlots]{};
};

enum class Outcome : uint8_t {
    Unchanged,  // nothing moved and nothing was dispensed
    Rest,       // the board came to rest in a new state
    Won,        // every hole full
    Failed,     // the failure check fired: nothing can move and some block lies outside the holes
    NeverRests, // blocks were still moving when the time limit ran out (belts in a loop)
};

// What one tap did, for the generator's checks.
struct PressStats {
    bool Pushed = false;     // a pusher moved a block
    bool Row = false;        // a move carried a block that touched the one behind it
    bool LongPush = false;   // a push of two or more cells moved a block
    bool DualPush = false;   // the tapped button has a two-pusher body and one of its arms moved a block
    bool DualSide = false;   // ... a body whose two cells stand side by side (along x)
    bool DualBehind = false; // ... a body whose two cells stand one behind the other (along z)
    bool WideArm =
        false; // an East or West arm whose travel (Width) differs from its push (Length) moved a block
    bool Dispensed = false;
    bool BeltStep = false;     // a belt moved a block
    bool DoubleHole = false;   // a block dropped into a two-block hole
    bool TripleHole = false;   // a block dropped into a hole of three or more
    bool TwoWay = false;       // a button with dispensers of two ways dispensed
    bool BeltIntoHole = false; // a belt step ended over a hole that took the block
    bool BeltIntoBelt = false; // a belt step ended on a belt that runs another way
    bool Overlap = false;      // two blocks came to share a cell
    bool OffFloor = false;     // a block came to rest outside the floor
    bool InButton = false;     // a block moved into or across a button cell
    int Events = 0;
    int Ticks = 0; // until the last event
};

class Board {
public:
    // Throws LayoutError for a layout outside what the model covers (objects off the board's
    // range, layers other than the conventions, non-unit dispenser directions, ...).
    explicit Board(const Layout& layout);

    int NumButtons() const { return static_cast<int>(m_buttons.size()); }
    GridPos ButtonPos(int button) const { return m_buttons[button].Pos; }
    bool IsDual(int button) const { return m_buttons[button].NumCells == 2; }
    int NumHoles() const { return static_cast<int>(m_amount.size()); }
    int NumSlots() const { return static_cast<int>(m_slotButton.size()); }
    // The slot holding a button's blocks of one dispense direction; -1 when it has none.
    int SlotOf(int button, int direction) const {
        return direction >= 0 && direction < 4 ? m_buttons[button].SlotOfDirection[direction] : -1;
    }
    int MaxBlocks() const { return m_maxBlocks; }
    const State& Initial() const { return m_initial; }

    // One tap (pointer down and up at once) on a board at rest, played until it rests again.
    Outcome Press(const State& from, int button, State& to, const SimOptions& options = {},
                  PressStats* stats = nullptr) const;

    bool IsWon(const State& state) const;
    // The failure check of a board at rest.
    bool IsFailed(const State& state) const;
    // A position that looks wrong: a block outside the floor, inside a button cell, or two blocks
    // in one cell. (A block on a full hole lies on the blocks inside it, as it should.)
    bool IsBroken(const State& state) const;
    static constexpr int kFloorSize = 7; // the floor's cells from (0, 0) to (6, 6)

    // Fixed-size byte form of a state, for the transposition table (unused bytes are zero).
    size_t PackedSize() const { return m_packedSize; }
    void Pack(const State& state, uint8_t* out) const;
    void Unpack(const uint8_t* in, State& state) const;

    static constexpr int kGridMin = -16;
    static constexpr int kGridSize = 64;
    static_assert(kGridMin == levelformat::kCoordMin && kGridMin + kGridSize - 1 == levelformat::kCoordMax,
                  "the grid covers every coordinate a layout may hold");
    static bool InGrid(int x, int z) {
        return x >= kGridMin && x < kGridMin + kGridSize && z >= kGridMin && z < kGridMin + kGridSize;
    }
    static int CellIndex(int x, int z) { return (x - kGridMin) * kGridSize + (z - kGridMin); }

    // Cell queries of the rules, by (x, z) on the block layer.
    bool IsObstacle(int x, int z) const { return InGrid(x, z) && m_obstacle[CellIndex(x, z)]; }
    int HoleAt(int x, int z) const { return InGrid(x, z) ? m_hole[CellIndex(x, z)] : -1; }
    int BeltAt(int x, int z) const { return InGrid(x, z) ? m_belt[CellIndex(x, z)] : -1; }
    int HoleAmount(int hole) const { return m_amount[hole]; }

private:
    friend class PressRun;

    struct PusherRec {
        int X, Z, Length, Width;
    };
    struct Dispenser {
        int Dx, Dz, Slot;
    };
    struct Button {
        GridPos Pos;
        int NumCells = 1;
        bool TwoWays = false; // dispensers of two or more directions
        int SlotOfDirection[4] = {-1, -1, -1, -1};
        int CellX[2]{}, CellZ[2]{};
        std::vector<PusherRec> Arms[4]; // by direction: the records on each arm, in record order
        std::vector<Dispenser> Dispensers;
        std::vector<int> Slots; // this button's slots, for "has blocks to dispense"
    };

    std::vector<Button> m_buttons;
    std::vector<int> m_amount;      // per hole
    std::vector<bool> m_holeOnBelt; // a hole whose cell also has a belt
    std::vector<int> m_slotButton;
    std::vector<uint8_t> m_obstacle; // button cells
    std::vector<int8_t> m_hole;      // first hole of the cell, -1 none
    std::vector<int8_t> m_belt;      // belt direction of the cell, -1 none
    std::vector<uint8_t> m_front;    // cells that some pusher faces
    State m_initial;
    int m_maxBlocks = 0;
    int m_numBelts = 0;
    size_t m_packedSize = 0;
};

} // namespace bp::tools
