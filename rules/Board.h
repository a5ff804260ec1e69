#pragma once
// The puzzle's rules as one model: a layout compiled into cell tables, the states a board rests in
// between presses, and one press played out as timed events (moves, belt steps, dispenses, drops,
// in the order the game's tweens end) from rest to rest, with the win and the loss. The solver,
// the generator, the level check and the hint stand on it; the game's board is checked against it
// after every press.
//
// What it covers: a press (pointer down and up at once) on a board at rest. A press that the game
// takes while something still moves is not modelled: there the game's arms do not shoot while a
// push runs (the board's IsPushingItem), while the dispensers dispense all the same, and blocks
// already moving are caught up by the new moves. Callers that replay a player's presses (undo,
// revive) let the board come to rest before each one, as the hint does.

#include "levelformat/LayoutFormat.h"
#include "rules/Timing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bp::rules {

using levelformat::Cell;
using levelformat::LayoutError;
using levelformat::LevelData;

constexpr int kMaxBlocks = levelformat::kMaxBlocks; // blocks on the board at once, dispensed ones included
constexpr int kMaxHoles = static_cast<int>(levelformat::kMaxHoles);
constexpr int kMaxSlots = static_cast<int>(levelformat::kMaxDispenserWays); // (button, direction) pairs
constexpr int kMaxButtons = static_cast<int>(levelformat::kMaxButtons);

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

// Where each block of one tap came to rest, block by block, for a caller that keeps the board's
// whole list (the game's undo, whose list keeps the blocks that dropped): the tapped state's
// blocks in order, then the dispensed ones in the order they left.
struct PressTrace {
    struct Block {
        int X = 0, Z = 0;
        int InHole = -1; // dropped into a hole by this tap: its place there (0: the hole's first block)
        int Way = -1;    // dispensed by this tap: the direction index it left in
    };
    std::vector<Block> Blocks;
};

class Board {
public:
    // Throws LayoutError for a layout that breaks the layout rules (levelformat::Validate): the
    // game refuses the same layouts with the same message.
    explicit Board(const LevelData& layout);

    int NumButtons() const { return static_cast<int>(m_buttons.size()); }
    Cell ButtonPos(int button) const { return m_buttons[button].Pos; }
    bool IsDual(int button) const { return m_buttons[button].NumCells == 2; }
    int NumHoles() const { return static_cast<int>(m_amount.size()); }
    int NumSlots() const { return static_cast<int>(m_slotButton.size()); }
    // The slot holding a button's blocks of one dispense direction; -1 when it has none.
    int SlotOf(int button, int direction) const {
        return direction >= 0 && direction < 4 ? m_buttons[button].SlotOfDirection[direction] : -1;
    }
    int MaxBlocks() const { return m_maxBlocks; }
    const State& Initial() const { return m_initial; }

    // One press (pointer down and up at once) on a board at rest, played until it rests again.
    Outcome Press(const State& from, int button, State& to, const SimOptions& options = {},
                  PressStats* stats = nullptr, PressTrace* trace = nullptr) const;

    // Every hole full.
    bool IsWon(const State& state) const;
    // The failure check of a board at rest: no dispenser holds a block, no block lies on a belt
    // (nor has dropped into a hole under a belt) or in front of a pusher, and some block lies
    // outside the holes or on an over-filled one.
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

    bool AllHolesFull(const uint8_t* holeCount) const;

    struct PusherRec {
        int X, Z, Length, Width;
    };
    struct Dispenser {
        int Dx, Dz, Slot;
    };
    struct Button {
        Cell Pos;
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

// Plays presses (button indices) from the board's start, each from rest to rest; the outcome of the
// last one that changed anything (Rest when all only moved blocks, Unchanged for an empty list).
// Stops at the first win, failure or endless run. `end` gets the last resting state, `rests` the
// state after every press (a press that changed nothing repeats the one before).
Outcome Replay(const Board& board, const std::vector<int>& presses, const SimOptions& sim = {},
               State* end = nullptr, std::vector<State>* rests = nullptr);

} // namespace bp::rules
