#include "rules/Board.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bp::rules {

namespace {

constexpr int kBlockLayer = levelformat::kBlockLayer;
constexpr int kMaxEvents = 200000;

using levelformat::DirectionIndex;
using levelformat::DirectionVector;

int FramesFor(double seconds, int fps) {
    // A tween ends once its elapsed frames reach its length (with the engine's small tolerance).
    return std::max(1, static_cast<int>(std::ceil((seconds - 1e-6) * fps)));
}

uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

Timing Timing::Frames(int fps) {
    Timing t;
    t.TicksPerSecond = fps;
    t.Push = FramesFor(kPushSeconds, fps);
    t.BeltStep = FramesFor(kBeltStepSeconds, fps);
    t.Dispense = FramesFor(kDispenseSeconds, fps);
    t.DispenseIntoBlock = FramesFor(kDispenseIntoBlockSeconds, fps);
    t.Drop = FramesFor(kDropSeconds, fps);
    return t;
}

std::string Timing::Name() const {
    return *this == Nominal() ? "exact" : std::to_string(TicksPerSecond) + " fps";
}

Board::Board(const LevelData& layout)
    : m_obstacle(size_t{kGridSize} * kGridSize, 0), m_hole(size_t{kGridSize} * kGridSize, -1),
      m_belt(size_t{kGridSize} * kGridSize, -1), m_front(size_t{kGridSize} * kGridSize, 0) {
    // Every limit the tables and the state rely on (the grid, the layer, one button a cell, the
    // counts) is a layout rule, checked here as the game checks it.
    levelformat::Validate(layout);

    int totalBlocks = static_cast<int>(layout.PushablesData.size());
    for (size_t bi = 0; bi < layout.ButtonData.size(); ++bi) {
        const levelformat::ButtonData& rec = layout.ButtonData[bi];
        Button button;
        button.Pos = rec.Position;
        levelformat::ButtonBody body = levelformat::BodyOf(rec);
        button.NumCells = body.Count;
        for (int c = 0; c < body.Count; ++c) {
            button.CellX[c] = body.Cells[c].X;
            button.CellZ[c] = body.Cells[c].Z;
            m_obstacle[CellIndex(body.Cells[c].X, body.Cells[c].Z)] = 1;
        }
        for (const levelformat::PusherData& p : rec.Pushers)
            button.Arms[DirectionIndex(p.Direction)].push_back(
                {p.Position.X, p.Position.Z, p.Length, p.Width});
        for (int d = 0; d < 4; ++d) {
            Cell v = DirectionVector(d);
            for (const PusherRec& p : button.Arms[d])
                if (InGrid(p.X + v.X, p.Z + v.Z)) m_front[CellIndex(p.X + v.X, p.Z + v.Z)] = 1;
        }
        // Each dispenser holds Charges blocks; those of one direction are interchangeable, so they
        // share one slot.
        int slotOfDirection[4] = {-1, -1, -1, -1};
        for (const levelformat::DispenserData& d : rec.Dispensers) {
            int dir = DirectionIndex(d.Direction);
            if (slotOfDirection[dir] < 0) {
                slotOfDirection[dir] = static_cast<int>(m_slotButton.size());
                m_slotButton.push_back(static_cast<int>(bi));
                button.Slots.push_back(slotOfDirection[dir]);
            }
            button.Dispensers.push_back({d.Direction.X, d.Direction.Z, slotOfDirection[dir]});
            if (rec.Charges > 0) {
                totalBlocks += rec.Charges;
                m_initial.Waiting[slotOfDirection[dir]] =
                    static_cast<uint8_t>(m_initial.Waiting[slotOfDirection[dir]] + rec.Charges);
            }
        }
        button.TwoWays = button.Slots.size() >= 2;
        std::copy(std::begin(slotOfDirection), std::end(slotOfDirection), button.SlotOfDirection);
        m_buttons.push_back(std::move(button));
    }
    m_maxBlocks = totalBlocks;

    m_numBelts = static_cast<int>(layout.BeltData.size());
    for (const levelformat::BeltData& belt : layout.BeltData) {
        int8_t& cell = m_belt[CellIndex(belt.Position.X, belt.Position.Z)];
        if (cell < 0) cell = static_cast<int8_t>(belt.Direction); // lookups find the first belt
    }
    for (size_t i = 0; i < layout.ConsumerData.size(); ++i) {
        const levelformat::ConsumerData& hole = layout.ConsumerData[i];
        int8_t& cell = m_hole[CellIndex(hole.Position.X, hole.Position.Z)];
        if (cell < 0) cell = static_cast<int8_t>(i);
        m_amount.push_back(hole.Amount);
        m_holeOnBelt.push_back(m_belt[CellIndex(hole.Position.X, hole.Position.Z)] >= 0);
    }
    m_initial.NumBlocks = static_cast<uint8_t>(layout.PushablesData.size());
    for (size_t i = 0; i < layout.PushablesData.size(); ++i) {
        m_initial.X[i] = static_cast<int8_t>(layout.PushablesData[i].Position.X);
        m_initial.Z[i] = static_cast<int8_t>(layout.PushablesData[i].Position.Z);
    }
    m_packedSize =
        (1 + 2 * static_cast<size_t>(m_maxBlocks) + m_amount.size() + m_slotButton.size() + 7) / 8 * 8;
}

bool Board::AllHolesFull(const uint8_t* holeCount) const {
    if (m_amount.empty()) return false; // the success check runs only when a block drops in
    for (size_t h = 0; h < m_amount.size(); ++h)
        if (holeCount[h] < m_amount[h]) return false;
    return true;
}

bool Board::IsWon(const State& s) const {
    return AllHolesFull(s.HoleCount);
}

bool Board::IsFailed(const State& s) const {
    // A button that still holds blocks to dispense keeps the level going.
    for (size_t slot = 0; slot < m_slotButton.size(); ++slot)
        if (s.Waiting[slot] > 0) return false;
    // A block that dropped into a hole under a belt still counts as one a belt can push.
    for (size_t h = 0; h < m_amount.size(); ++h)
        if (s.HoleCount[h] > 0 && m_holeOnBelt[h]) return false;
    bool allFilled = true;
    for (int i = 0; i < s.NumBlocks; ++i) {
        int x = s.X[i], z = s.Z[i];
        if (BeltAt(x, z) >= 0 || (InGrid(x, z) && m_front[CellIndex(x, z)])) return false;
        int h = HoleAt(x, z);
        if (h < 0) {
            allFilled = false;
            continue;
        }
        int count = s.HoleCount[h];
        for (int k = 0; k < s.NumBlocks; ++k)
            count += s.X[k] == x && s.Z[k] == z;
        if (count > m_amount[h]) allFilled = false;
    }
    return !allFilled;
}

bool Board::IsBroken(const State& s) const {
    for (int i = 0; i < s.NumBlocks; ++i) {
        int x = s.X[i], z = s.Z[i];
        if (x < 0 || x >= kFloorSize || z < 0 || z >= kFloorSize || IsObstacle(x, z)) return true;
        for (int k = 0; k < i; ++k)
            if (s.X[k] == x && s.Z[k] == z) return true;
    }
    return false;
}

void Board::Pack(const State& s, uint8_t* out) const {
    std::memset(out, 0, m_packedSize);
    out[0] = s.NumBlocks;
    for (int i = 0; i < s.NumBlocks; ++i) {
        out[1 + 2 * i] = static_cast<uint8_t>(s.X[i]);
        out[2 + 2 * i] = static_cast<uint8_t>(s.Z[i]);
    }
    uint8_t* p = out + 1 + 2 * ptrdiff_t{m_maxBlocks};
    for (size_t h = 0; h < m_amount.size(); ++h)
        *p++ = s.HoleCount[h];
    for (size_t k = 0; k < m_slotButton.size(); ++k)
        *p++ = s.Waiting[k];
}

void Board::Unpack(const uint8_t* in, State& s) const {
    s = State{};
    s.NumBlocks = in[0];
    for (int i = 0; i < s.NumBlocks; ++i) {
        s.X[i] = static_cast<int8_t>(in[1 + 2 * i]);
        s.Z[i] = static_cast<int8_t>(in[2 + 2 * i]);
    }
    const uint8_t* p = in + 1 + 2 * ptrdiff_t{m_maxBlocks};
    for (size_t h = 0; h < m_amount.size(); ++h)
        s.HoleCount[h] = *p++;
    for (size_t k = 0; k < m_slotButton.size(); ++k)
        s.Waiting[k] = *p++;
}

// One tap from rest to rest. Every block has at most one running tween (a move or a drop), so the
// pending events are kept on the blocks: starting a tween replaces (kills) the block's previous one.
class PressRun {
public:
    PressRun(const Board& board, const SimOptions& options, const State& from, PressStats& stats)
        : m_board(board), m_options(options), m_stats(stats) {
        m_count = from.NumBlocks;
        for (int i = 0; i < m_count; ++i)
            m_blocks[i] = {from.X[i], kBlockLayer, from.Z[i], kNone, 0, 0, false, -1, -1, -1};
        std::memcpy(m_holeCount, from.HoleCount, sizeof m_holeCount);
        std::memcpy(m_waiting, from.Waiting, sizeof m_waiting);
        const Timing& t = options.Time;
        // Without a loop of belts a block steps over each belt at most a few times in one tap.
        m_limit = t.TicksPerSecond * 30 + 4 * t.BeltStep * (board.m_numBelts + 1) * (board.m_maxBlocks + 1);
    }

    Outcome Run(int buttonIndex, State& to, PressTrace* trace) {
        const Board::Button& button = m_board.m_buttons[buttonIndex];
        // The arms push first, in direction order, each record in turn; the pushed blocks take their
        // new cells at once, so the dispensers below already see them there.
        for (int d = 0; d < 4; ++d) {
            Cell v = DirectionVector(d);
            for (const Board::PusherRec& rec : button.Arms[d]) {
                int front = Find(rec.X + v.X, kBlockLayer, rec.Z + v.Z);
                if (front < 0) continue;
                if (Push(front, v.X, v.Z, rec.Length, m_options.Time.Push)) {
                    m_stats.Pushed = true;
                    if (button.NumCells == 2) {
                        m_stats.DualPush = true;
                        (button.CellZ[1] == button.CellZ[0] ? m_stats.DualSide : m_stats.DualBehind) = true;
                    }
                    if (d % 2 == 1 && rec.Width != rec.Length) m_stats.WideArm = true;
                }
            }
        }
        for (const Board::Dispenser& d : button.Dispensers) {
            if (!HasWaiting(button)) break;
            if (m_waiting[d.Slot] == 0) continue;
            if (!CanMoveFrom(button.Pos.X, kBlockLayer, button.Pos.Z, d.Dx, d.Dz)) continue; // kept for later
            --m_waiting[d.Slot];
            int b = m_count++;
            m_blocks[b] = {button.Pos.X,
                           kBlockLayer,
                           button.Pos.Z,
                           kNone,
                           0,
                           0,
                           false,
                           -1,
                           -1,
                           DirectionIndex({d.Dx, 0, d.Dz})};
            Spawn(b, d.Dx, d.Dz);
            m_stats.Dispensed = true;
            if (button.TwoWays) m_stats.TwoWay = true;
        }
        if (!m_changed) return Outcome::Unchanged;

        int events = 0;
        for (;;) {
            int next = NextEvent();
            if (next < 0) break;
            Block& b = m_blocks[next];
            if (b.Due > m_limit || ++events > kMaxEvents) return Outcome::NeverRests;
            m_now = b.Due;
            int kind = b.Pending;
            b.Pending = kNone; // the block stops moving before its end callback runs
            if (kind == kMoveEnd)
                OnMoveEnd(next);
            else
                OnDropEnd(next);
        }
        m_stats.Events += events;
        m_stats.Ticks = std::max(m_stats.Ticks, m_now);

        to = State{};
        for (int i = 0; i < m_count; ++i) {
            const Block& b = m_blocks[i];
            if (b.Y != kBlockLayer) continue; // dropped: counted by its hole
            if (b.X < -128 || b.X > 127 || b.Z < -128 || b.Z > 127) return Outcome::NeverRests;
            if (b.X < 0 || b.X > 6 || b.Z < 0 || b.Z > 6) m_stats.OffFloor = true;
            to.X[to.NumBlocks] = static_cast<int8_t>(b.X);
            to.Z[to.NumBlocks] = static_cast<int8_t>(b.Z);
            ++to.NumBlocks;
        }
        std::memcpy(to.HoleCount, m_holeCount, sizeof m_holeCount);
        std::memcpy(to.Waiting, m_waiting, sizeof m_waiting);
        if (trace) {
            trace->Blocks.clear();
            for (int i = 0; i < m_count; ++i)
                trace->Blocks.push_back({m_blocks[i].X, m_blocks[i].Z, m_blocks[i].InHole, m_blocks[i].Way});
        }
        if (m_won) return Outcome::Won;
        if (m_failed) return Outcome::Failed;
        return Outcome::Rest;
    }

private:
    static constexpr uint8_t kNone = 0, kMoveEnd = 1, kDropEnd = 2;

    struct Block {
        int X, Y, Z;
        uint8_t Pending; // the running tween: none, a move or a drop
        int Due;
        uint32_t Seq; // creation order of the running tween
        bool OnBelt;  // the running move is a belt step
        int8_t BeltDir;
        int InHole; // dropped in this tap: its place in the hole
        int Way;    // dispensed in this tap: the direction it left in
    };

    bool HasWaiting(const Board::Button& button) const {
        for (int slot : button.Slots)
            if (m_waiting[slot] > 0) return true;
        return false;
    }

    // The first block of the board's list in this cell, as the board's lookup answers.
    int Find(int x, int y, int z) const {
        for (int i = 0; i < m_count; ++i)
            if (m_blocks[i].X == x && m_blocks[i].Z == z && m_blocks[i].Y == y) return i;
        return -1;
    }

    // The row of touching blocks from this cell on may move unless the cell just past its front
    // block is a button cell; a moving block counts at the cell it is moving to.
    bool CanMoveFrom(int x, int y, int z, int dx, int dz) const {
        for (;;) {
            int next = Find(x + dx, y, z + dz);
            if (next < 0) break;
            x += dx;
            z += dz;
        }
        return !(y == kBlockLayer && m_board.IsObstacle(x + dx, z + dz));
    }

    void StartTween(int b, uint8_t kind, int ticks) {
        Block& block = m_blocks[b];
        block.Pending = kind;
        block.Due = m_now + ticks;
        block.Seq = ++m_seq;
        m_changed = true;
    }

    bool Push(int b, int dx, int dz, int length, int ticks) {
        Block& block = m_blocks[b];
        if (!CanMoveFrom(block.X, block.Y, block.Z, dx, dz)) return false;
        StartTween(b, kMoveEnd, ticks);
        block.OnBelt = false;
        for (int step = 1; step <= length; ++step)
            if (block.Y == kBlockLayer && m_board.IsObstacle(block.X + dx * step, block.Z + dz * step))
                m_stats.InButton = true;
        int ahead = Find(block.X + dx, block.Y, block.Z + dz);
        if (ahead >= 0) {
            m_stats.Row = true;
            Push(ahead, dx, dz, length, ticks);
        }
        block.X += dx * length;
        block.Z += dz * length;
        if (length >= 2) m_stats.LongPush = true;
        for (int i = 0; i < m_count; ++i)
            if (i != b && m_blocks[i].X == block.X && m_blocks[i].Z == block.Z && m_blocks[i].Y == block.Y)
                m_stats.Overlap = true;
        return true;
    }

    void Spawn(int b, int dx, int dz) {
        Block& block = m_blocks[b];
        int ahead = Find(block.X + dx, block.Y, block.Z + dz);
        if (ahead >= 0) {
            StartTween(b, kMoveEnd, m_options.Time.DispenseIntoBlock);
            m_stats.Row = true;
            Push(ahead, dx, dz, 1, m_options.Time.DispenseIntoBlock);
        } else {
            StartTween(b, kMoveEnd, m_options.Time.Dispense);
        }
        block.X += dx;
        block.Z += dz;
    }

    void OnMoveEnd(int b) {
        Block& block = m_blocks[b];
        int hole = m_board.HoleAt(block.X, block.Z);
        if (hole >= 0) {
            if (m_holeCount[hole] >= m_board.m_amount[hole]) {
                CheckFail(); // a full hole: the block stays on top of it
                return;
            }
            block.Y -= 1;
            StartTween(b, kDropEnd, m_options.Time.Drop);
            block.InHole = m_holeCount[hole]++;
            if (m_board.m_amount[hole] == 2) m_stats.DoubleHole = true;
            if (m_board.m_amount[hole] >= 3) m_stats.TripleHole = true;
            if (block.OnBelt) m_stats.BeltIntoHole = true;
            return;
        }
        int belt = m_board.BeltAt(block.X, block.Z);
        if (belt >= 0) {
            if (block.OnBelt && belt != block.BeltDir) m_stats.BeltIntoBelt = true;
            Cell v = DirectionVector(belt);
            if (Push(b, v.X, v.Z, 1, m_options.Time.BeltStep)) {
                m_stats.BeltStep = true;
                block.OnBelt = true;
                block.BeltDir = static_cast<int8_t>(belt);
            }
            return; // a belt step that cannot move leaves the block at rest, with no failure check
        }
        CheckFail();
    }

    // The success check runs when a block has dropped into a hole, so a board without holes is never won.
    void OnDropEnd(int b) {
        const Block& block = m_blocks[b];
        if (m_board.HoleAt(block.X, block.Z) >= 0 && m_board.AllHolesFull(m_holeCount)) m_won = true;
        CheckFail();
    }

    // The board's failure check, once nothing moves: on the blocks still on the block layer, as a
    // board at rest holds them (those that dropped are counted by their holes).
    void CheckFail() {
        for (int i = 0; i < m_count; ++i)
            if (m_blocks[i].Pending != kNone) return;
        State now;
        for (int i = 0; i < m_count; ++i) {
            const Block& b = m_blocks[i];
            if (b.Y != kBlockLayer) continue;
            now.X[now.NumBlocks] = static_cast<int8_t>(b.X);
            now.Z[now.NumBlocks] = static_cast<int8_t>(b.Z);
            ++now.NumBlocks;
        }
        std::memcpy(now.HoleCount, m_holeCount, sizeof m_holeCount);
        std::memcpy(now.Waiting, m_waiting, sizeof m_waiting);
        if (m_board.IsFailed(now)) m_failed = true;
    }

    int NextEvent() const {
        int best = -1;
        uint32_t bestKey = 0;
        for (int i = 0; i < m_count; ++i) {
            const Block& b = m_blocks[i];
            if (b.Pending == kNone) continue;
            uint32_t key = TieKey(b.Seq);
            if (best < 0 || b.Due < m_blocks[best].Due || (b.Due == m_blocks[best].Due && key < bestKey)) {
                best = i;
                bestKey = key;
            }
        }
        return best;
    }

    uint32_t TieKey(uint32_t seq) const {
        switch (m_options.Ties) {
        case TieOrder::Creation:
            return seq;
        case TieOrder::Reverse:
            return ~seq;
        case TieOrder::Shuffled:
            return Mix(seq * 0x9e3779b9U ^ Mix(m_options.Seed + 1));
        }
        return seq;
    }

    const Board& m_board;
    const SimOptions& m_options;
    PressStats& m_stats;
    Block m_blocks[kMaxBlocks];
    int m_count = 0;
    uint8_t m_holeCount[kMaxHoles];
    uint8_t m_waiting[kMaxSlots];
    int m_now = 0;
    int m_limit = 0;
    uint32_t m_seq = 0;
    bool m_changed = false;
    bool m_won = false;
    bool m_failed = false;
};

Outcome Board::Press(const State& from, int button, State& to, const SimOptions& options, PressStats* stats,
                     PressTrace* trace) const {
    PressStats local;
    PressRun run(*this, options, from, stats ? *stats : local);
    return run.Run(button, to, trace);
}

Outcome Replay(const Board& board, const std::vector<int>& presses, const SimOptions& sim, State* end,
               std::vector<State>* rests) {
    State state = board.Initial(), next;
    Outcome last = presses.empty() ? Outcome::Unchanged : Outcome::Rest;
    for (int b : presses) {
        Outcome outcome = board.Press(state, b, next, sim);
        if (outcome == Outcome::Unchanged) {
            if (rests) rests->push_back(state);
            continue;
        }
        last = outcome;
        if (outcome == Outcome::NeverRests) break;
        state = next;
        if (rests) rests->push_back(state);
        if (outcome != Outcome::Rest) break;
    }
    if (end) *end = state;
    return last;
}

} // namespace bp::rules
