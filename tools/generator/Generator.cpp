#include "tools/generator/Generator.h"

#include "tools/generator/Rng.h"

#include <algorithm>
#include <array>
#include <set>

namespace bp::tools {

namespace {

constexpr int kFloor = 7;
constexpr int kLayer = 1;
enum Cell : uint8_t { kFree, kButtonCell, kBeltCell, kBlockCell };

bool OnFloor(int x, int z) {
    return x >= 0 && x < kFloor && z >= 0 && z < kFloor;
}

uint64_t MixSeed(uint64_t seed, int band, int attempt) {
    Rng rng(seed * 0x100000001b3ULL ^ (static_cast<uint64_t>(band) << 40) ^ static_cast<uint64_t>(attempt));
    rng.Next();
    return rng.Next();
}

// Builds one candidate as a set of routes: each block (or each dispenser's blocks) gets a route of
// pushes, with a button placed behind every turn (or an arm added to a button already there), and a
// hole where the route ends. Routes cross, share buttons and block each other, which is where the
// puzzle comes from; the solver then finds what the layout really allows.
class Builder {
public:
    Builder(uint64_t seed, const Band& band) : m_rng(seed), m_band(band) { m_cells.fill(kFree); }

    Layout Build() {
        int routes = m_rng.Range(m_band.MinBlocks, m_band.MaxBlocks);
        for (int r = 0; r < routes; ++r)
            AddRoute(r);
        int holes = static_cast<int>(m_layout.Holes.size());
        if (holes > m_band.MaxHoles) m_layout.Holes.resize(m_band.MaxHoles);
        for (ButtonRecord& b : m_layout.Buttons)
            for (const DispenserRecord& d : b.Dispensers)
                m_layout.Dispensers.push_back(d);
        return m_layout;
    }

private:
    Cell& At(int x, int z) { return m_cells[x * kFloor + z]; }
    bool Free(int x, int z) { return OnFloor(x, z) && At(x, z) == kFree && !HoleAt(x, z); }
    HoleRecord* HoleAt(int x, int z) {
        for (HoleRecord& h : m_layout.Holes)
            if (h.Position.X == x && h.Position.Z == z) return &h;
        return nullptr;
    }
    ButtonRecord* ButtonAt(int x, int z) {
        for (ButtonRecord& b : m_layout.Buttons)
            if (b.Position.X == x && b.Position.Z == z) return &b;
        return nullptr;
    }

    bool RandomFree(int& x, int& z) {
        for (int tries = 0; tries < 60; ++tries) {
            x = m_rng.Range(0, kFloor - 1);
            z = m_rng.Range(0, kFloor - 1);
            if (Free(x, z)) return true;
        }
        return false;
    }

    int PushLength() { return (m_band.Allowed & kLongPush) && m_rng.Chance(0.35) ? 2 : 1; }

    // The length of the arm facing `dir` from (x, z), making the button or the arm when missing;
    // 0 when no button can stand there.
    int ArmAt(int x, int z, int dir, int& secondX, int& secondZ) {
        secondX = secondZ = -100;
        GridPos v = DirectionVector(dir);
        if (ButtonRecord* b = ButtonAt(x, z)) {
            for (const PusherRecord& p : b->Pushers)
                if (DirectionIndex(p.Direction) == dir && p.Position.X == x && p.Position.Z == z)
                    return p.Length;
            if (b->Pushers.size() >= 2) return 0; // keep bodies simple: a dual body has only its pair
            int length = PushLength();
            b->Pushers.push_back({length, length, v, {x, kLayer, z}});
            return length;
        }
        if (!Free(x, z) || static_cast<int>(m_layout.Buttons.size()) >= m_band.MaxButtons) return 0;
        ButtonRecord b;
        b.Position = {x, kLayer, z};
        int length = PushLength();
        b.Pushers.push_back({length, length, v, {x, kLayer, z}});
        At(x, z) = kButtonCell;
        bool wantDual =
            (m_band.Allowed & kDualBody) && m_rng.Chance((m_band.Required & kDualBody) ? 0.5 : 0.2);
        if (wantDual) {
            // Two facing North or South stand side by side (this cell and the one East); two facing
            // East or West one behind the other (this cell and the one North).
            int x2 = dir % 2 == 0 ? x + 1 : x, z2 = dir % 2 == 0 ? z : z + 1;
            if (Free(x2, z2) && OnFloor(x2 + v.X, z2 + v.Z)) {
                b.Pushers.push_back({length, length, v, {x2, kLayer, z2}});
                At(x2, z2) = kButtonCell;
                secondX = x2 + v.X;
                secondZ = z2 + v.Z;
            }
        }
        m_layout.Buttons.push_back(b);
        return length;
    }

    void AddRoute(int index) {
        int x, z;
        int blocks = 1;
        bool dispenser = (m_band.Allowed & kDispenser) &&
                         (((m_band.Required & kDispenser) && index == 0) || m_rng.Chance(0.2));
        if (m_pendingStart >= 0 && Free(m_pendingStart / kFloor, m_pendingStart % kFloor)) {
            x = m_pendingStart / kFloor; // in front of a two-pusher body's second arm
            z = m_pendingStart % kFloor;
            dispenser = false;
        } else if (!RandomFree(x, z)) {
            return;
        }
        m_pendingStart = -1;
        if (dispenser) {
            // The route starts at the dispenser's outlet; its blocks follow one another.
            int dir = m_rng.Range(0, 3);
            GridPos v = DirectionVector(dir);
            if (!Free(x + v.X, z + v.Z) || static_cast<int>(m_layout.Buttons.size()) >= m_band.MaxButtons)
                return;
            ButtonRecord b;
            b.Position = {x, kLayer, z};
            b.Charges = blocks = m_rng.Range(1, 2);
            b.Dispensers.push_back({v, {x, kLayer, z}});
            At(x, z) = kButtonCell;
            m_layout.Buttons.push_back(b);
            x += v.X;
            z += v.Z;
        } else {
            At(x, z) = kBlockCell;
            m_layout.Blocks.push_back({x, kLayer, z});
        }
        int startX = x, startZ = z;
        int segments = m_rng.Range(1, std::max(1, m_band.MaxPresses / 2));
        int previous = -1;
        for (int s = 0; s < segments; ++s) {
            bool moved = false;
            for (int tries = 0; tries < 6 && !moved; ++tries) {
                int dir = m_rng.Range(0, 3);
                if (previous >= 0 && dir == (previous + 2) % 4) continue;
                GridPos v = DirectionVector(dir);
                int sx, sz;
                // The push must not start against a button: the cell just past the block is tested.
                if (!OnFloor(x + v.X, z + v.Z) || At(x + v.X, z + v.Z) == kButtonCell) continue;
                if (!Free(x - v.X, z - v.Z) && !ButtonAt(x - v.X, z - v.Z)) continue;
                int length = ArmAt(x - v.X, z - v.Z, dir, sx, sz);
                if (length == 0) continue;
                // A second block just ahead makes the push carry a row; it gets a hole where it lands.
                bool row = s == 0 && (m_band.Allowed & kRows) &&
                           m_rng.Chance((m_band.Required & kRows) ? 0.6 : 0.15) && Free(x + v.X, z + v.Z) &&
                           OnFloor(x + 2 * v.X, z + 2 * v.Z) && At(x + 2 * v.X, z + 2 * v.Z) != kButtonCell;
                if (row) {
                    int ex = x + v.X * (length + 1), ez = z + v.Z * (length + 1);
                    At(x + v.X, z + v.Z) = kBlockCell;
                    m_layout.Blocks.push_back({x + v.X, kLayer, z + v.Z});
                    if (Free(ex, ez)) m_layout.Holes.push_back({1, {ex, 0, ez}});
                }
                if (sx != -100 && Free(sx, sz)) m_pendingStart = sx * kFloor + sz;
                int nx = x + v.X * length, nz = z + v.Z * length;
                if (!OnFloor(nx, nz)) continue;
                // Sometimes the block lands on a belt that carries it on.
                if ((m_band.Allowed & kBelt) && Free(nx, nz) &&
                    m_rng.Chance((m_band.Required & kBelt) ? 0.5 : 0.25)) {
                    int beltDir = m_rng.Range(0, 3);
                    GridPos w = DirectionVector(beltDir);
                    int run = m_rng.Range(1, 3);
                    int bx = nx, bz = nz, laid = 0;
                    while (laid < run && Free(bx, bz) && OnFloor(bx + w.X, bz + w.Z)) {
                        m_layout.Belts.push_back({beltDir, {bx, 0, bz}});
                        At(bx, bz) = kBeltCell;
                        bx += w.X;
                        bz += w.Z;
                        ++laid;
                    }
                    nx = bx;
                    nz = bz;
                }
                x = nx;
                z = nz;
                previous = dir;
                moved = true;
            }
        }
        if (x == startX && z == startZ) return;
        if (HoleRecord* hole = HoleAt(x, z)) {
            if ((m_band.Allowed & kDoubleHole) && hole->Amount == 1) hole->Amount = 2;
            return;
        }
        if (!Free(x, z)) return;
        int amount = blocks;
        if (amount == 2 && !(m_band.Allowed & kDoubleHole)) amount = 1;
        m_layout.Holes.push_back({amount, {x, 0, z}});
    }

    Rng m_rng;
    const Band& m_band;
    Layout m_layout;
    std::array<Cell, kFloor * kFloor> m_cells;
    int m_pendingStart = -1;
};

} // namespace

const std::vector<Band>& Bands() {
    constexpr uint32_t R = kRows, L = kLongPush, H = kDoubleHole, D = kDualBody, S = kDispenser, B = kBelt;
    static const std::vector<Band> bands = {
        // name                 buttons blocks holes presses allowed          required adv  random win
        {"pushers", 2, 4, 1, 3, 1, 3, 2, 5, 0, 0, 0, 0.6},
        {"rows", 2, 4, 2, 4, 1, 3, 2, 6, R, R, 0, 0.5},
        {"long pushers", 2, 4, 2, 4, 1, 3, 2, 6, R | L, L, 0, 0.35},
        {"two-block holes", 2, 5, 2, 5, 1, 3, 3, 7, R | L | H, H, 0, 0.3},
        {"two-pusher bodies", 2, 5, 2, 5, 1, 3, 3, 7, R | L | H | D, D, 0, 0.3},
        {"dispensers", 2, 4, 1, 4, 1, 3, 3, 8, R | L | H | D | S, S, 0, 0.3},
        {"belts", 2, 4, 2, 4, 1, 3, 3, 8, R | L | H | D | S | B, B, 0, 0.3},
        {"mixed", 3, 5, 3, 6, 2, 4, 4, 10, R | L | H | D | S | B, 0, 2, 0.2},
        {"master", 3, 6, 3, 7, 2, 4, 5, 12, R | L | H | D | S | B, 0, 3, 0.15},
    };
    return bands;
}

const char* RejectReasonName(int reason) {
    static const char* names[] = {"unsolvable", "length",     "mechanics", "looks",
                                  "ties",       "random win", "idle piece"};
    return reason >= 0 && reason < kNumReasons ? names[reason] : "?";
}

Layout MakeCandidate(uint64_t seed, int band) {
    Builder builder(seed, Bands().at(band));
    return builder.Build();
}

std::vector<Candidate> Generate(uint64_t seed, int bandIndex, int count, int maxAttempts,
                                GenerateStats* stats) {
    const Band& band = Bands().at(bandIndex);
    GenerateStats local;
    GenerateStats& st = stats ? *stats : local;
    std::vector<Candidate> kept;
    for (int attempt = 0; attempt < maxAttempts && static_cast<int>(kept.size()) < count; ++attempt) {
        ++st.Attempts;
        uint64_t candidateSeed = MixSeed(seed, bandIndex, attempt);
        Layout layout = MakeCandidate(candidateSeed, bandIndex);
        auto reject = [&st](RejectReason r) { ++st.Rejected[r]; };
        if (layout.Holes.empty()) {
            reject(kUnsolved);
            continue;
        }
        Board board(layout);
        SolveOptions options;
        options.MaxStates = 200'000;
        options.MaxPresses = band.MaxPresses;
        SolveResult solved = Solve(board, options);
        if (!solved.Solvable) {
            reject(kUnsolved);
            continue;
        }
        ++st.Solvable;
        if (static_cast<int>(solved.Solution.size()) < band.MinPresses) {
            reject(kLength);
            continue;
        }
        SolutionTrace trace = TraceSolution(board, solved.Solution);
        uint32_t used = trace.Used;
        uint32_t present = LayoutFeatures(layout) | used;
        if ((used & band.Required) != band.Required || (present & ~band.Allowed) != 0 ||
            CountFeatures(used & kAdvanced & ~band.Required) < band.MinAdvanced) {
            reject(kMechanics);
            continue;
        }
        if (trace.Overlap || trace.OffFloor) {
            reject(kLooks);
            continue;
        }
        if (!IsTieRobust(board, solved.Solution)) {
            reject(kTies);
            continue;
        }
        LevelMetrics metrics = Measure(layout, solved.Solution);
        if (metrics.RandomWin > band.MaxRandomWin || !metrics.GraphComplete) {
            reject(kRandomWin);
            continue;
        }
        if (!IsMinimal(layout, solved.Solution)) {
            reject(kIdlePiece);
            continue;
        }
        ++st.Kept;
        kept.push_back({layout, solved.Solution, metrics, bandIndex, candidateSeed, attempt});
    }
    return kept;
}

} // namespace bp::tools
