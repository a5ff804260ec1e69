#include "tools/generator/Generator.h"

#include "tools/generator/Rng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace bp::tools {

namespace {

constexpr int kFloor = 7;
constexpr int kLayer = 1;
enum Cell : uint8_t { kFree, kButtonCell, kBeltCell, kBlockCell, kReserved };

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
        bool deep = (m_band.Allowed & kDoubleHole) != 0;
        double into = (m_band.Required & (kDoubleHole | kTripleHole)) ? 0.7 : deep ? 0.3 : 0.0;
        for (int r = 0; r < routes || !m_outlets.empty(); ++r) {
            if (r > 0 && m_outlets.empty() && !m_layout.ConsumerData.empty() && m_rng.Chance(into) &&
                AddRouteInto(m_rng.Range(0, static_cast<int>(m_layout.ConsumerData.size()) - 1)))
                continue;
            AddRoute(r);
        }
        int holes = static_cast<int>(m_layout.ConsumerData.size());
        if (holes > m_band.MaxHoles) m_layout.ConsumerData.resize(m_band.MaxHoles);
        for (ButtonData& b : m_layout.ButtonData)
            for (const DispenserData& d : b.Dispensers)
                m_layout.DispenserData.push_back(d);
        return m_layout;
    }

private:
    Cell& At(int x, int z) { return m_cells[x * kFloor + z]; }
    bool Free(int x, int z) { return OnFloor(x, z) && At(x, z) == kFree && !HoleAt(x, z); }
    ConsumerData* HoleAt(int x, int z) {
        for (ConsumerData& h : m_layout.ConsumerData)
            if (h.Position.X == x && h.Position.Z == z) return &h;
        return nullptr;
    }
    ButtonData* ButtonAt(int x, int z) {
        for (ButtonData& b : m_layout.ButtonData)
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

    // Whether the band allows `feature` and the dice take it, more often where the band requires it.
    bool Maybe(uint32_t feature, double ifRequired, double otherwise) {
        return (m_band.Allowed & feature) &&
               m_rng.Chance((m_band.Required & feature) ? ifRequired : otherwise);
    }

    // The most blocks one hole of this band takes.
    int MaxHoleAmount() const { return (m_band.Allowed & kTripleHole) ? 3 : 2; }

    int PushLength() {
        if (m_forcedLength > 0) return m_forcedLength;
        return (m_band.Allowed & kLongPush) && m_rng.Chance(0.35) ? 2 : 1;
    }

    // A direction from (x, z) that ends a push of 1 (or 2) cells on a hole of an earlier route.
    int AimAtHole(int x, int z, int firstOwnHole, int& length) {
        bool deep = (m_band.Allowed & kDoubleHole) != 0;
        if (!deep || !m_rng.Chance((m_band.Required & (kDoubleHole | kTripleHole)) ? 0.8 : 0.3)) return -1;
        for (int h = 0; h < firstOwnHole; ++h) {
            GridPos p = m_layout.ConsumerData[static_cast<size_t>(h)].Position;
            if (m_layout.ConsumerData[static_cast<size_t>(h)].Amount >= MaxHoleAmount()) continue;
            for (int dir = 0; dir < 4; ++dir) {
                GridPos v = DirectionVector(dir);
                for (int d = 1; d <= ((m_band.Allowed & kLongPush) ? 2 : 1); ++d)
                    if (x + v.X * d == p.X && z + v.Z * d == p.Z) {
                        length = d;
                        return dir;
                    }
            }
        }
        return -1;
    }

    // An East or West arm may travel less than it pushes.
    PusherData MakePusher(int x, int z, int dir, int length) {
        PusherData p{length, length, DirectionVector(dir), {x, kLayer, z}};
        if (dir % 2 == 1 && length >= 2 && Maybe(kWideArm, 0.8, 0.3)) p.Width = 1;
        return p;
    }

    // The length of the arm facing `dir` from (x, z), making the button or the arm when missing;
    // 0 when no button can stand there.
    int ArmAt(int x, int z, int dir, int& secondX, int& secondZ) {
        secondX = secondZ = -100;
        GridPos v = DirectionVector(dir);
        if (ButtonData* b = ButtonAt(x, z)) {
            for (const PusherData& p : b->Pushers)
                if (DirectionIndex(p.Direction) == dir && p.Position.X == x && p.Position.Z == z)
                    return p.Length;
            if (b->Pushers.size() >= 2) return 0; // keep bodies simple: a dual body has only its pair
            int length = PushLength();
            b->Pushers.push_back(MakePusher(x, z, dir, length));
            return length;
        }
        if (!Free(x, z) || static_cast<int>(m_layout.ButtonData.size()) >= m_band.MaxButtons) return 0;
        ButtonData b;
        b.Position = {x, kLayer, z};
        int length = PushLength();
        if ((m_band.Required & kWideArm) && dir % 2 == 1) length = 2;
        b.Pushers.push_back(MakePusher(x, z, dir, length));
        At(x, z) = kButtonCell;
        uint32_t kind = dir % 2 == 0 ? kDualSide : kDualBehind;
        bool wantDual = Maybe(kind, 0.6, 0.2);
        if (wantDual) {
            // Two facing North or South stand side by side (this cell and the one East); two facing
            // East or West one behind the other (this cell and the one North).
            int x2 = dir % 2 == 0 ? x + 1 : x, z2 = dir % 2 == 0 ? z : z + 1;
            if (Free(x2, z2) && OnFloor(x2 + v.X, z2 + v.Z)) {
                PusherData second = b.Pushers.back();
                second.Position = {x2, kLayer, z2};
                b.Pushers.push_back(second);
                At(x2, z2) = kButtonCell;
                secondX = x2 + v.X;
                secondZ = z2 + v.Z;
            }
        }
        m_layout.ButtonData.push_back(b);
        return length;
    }

    // A route laid backwards from a hole of an earlier route, so that a second (or third) block
    // ends there: each step picks the cell the block comes from and puts the pusher behind it.
    bool AddRouteInto(int holeIndex) {
        ConsumerData& hole = m_layout.ConsumerData[static_cast<size_t>(holeIndex)];
        if (hole.Amount >= MaxHoleAmount()) return false;
        int x = hole.Position.X, z = hole.Position.Z;
        int steps = m_rng.Range(1, std::max(1, m_band.MaxPresses / 3));
        struct Step {
            int Dir, Length;
        };
        std::vector<Step> plan;
        std::vector<int> claimed; // cells this route passes or needs
        auto claim = [&](int cx, int cz) { claimed.push_back(cx * kFloor + cz); };
        auto claimedAt = [&](int cx, int cz) {
            return std::find(claimed.begin(), claimed.end(), cx * kFloor + cz) != claimed.end();
        };
        for (int k = 0; k < steps; ++k) {
            bool found = false;
            for (int tries = 0; tries < 8 && !found; ++tries) {
                int dir = m_rng.Range(0, 3);
                int length = PushLength();
                GridPos v = DirectionVector(dir);
                int px = x - v.X * length, pz = z - v.Z * length; // where the block starts this push
                int bx = px - v.X, bz = pz - v.Z;                 // the pusher
                bool ok = Free(px, pz) && !claimedAt(px, pz) && OnFloor(bx, bz) && !claimedAt(bx, bz) &&
                          (Free(bx, bz) || ButtonAt(bx, bz));
                for (int c = 1; ok && c < length; ++c)
                    ok = Free(px + v.X * c, pz + v.Z * c);
                // The cell just past the block must not be a button cell, or the push never starts.
                ok = ok && At(px + v.X, pz + v.Z) != kButtonCell;
                if (!ok) continue;
                plan.push_back({dir, length});
                claim(x, z);
                claim(px, pz);
                claim(bx, bz);
                x = px;
                z = pz;
                found = true;
            }
            if (!found) break;
        }
        if (plan.empty()) return false;
        // Lay the pushers, from the start of the route on.
        std::vector<Step> forward(plan.rbegin(), plan.rend());
        int cx = x, cz = z;
        At(cx, cz) = kBlockCell;
        m_layout.PushablesData.push_back({cx, kLayer, cz});
        for (const Step& step : forward) {
            GridPos v = DirectionVector(step.Dir);
            int sx, sz;
            m_forcedLength = step.Length;
            int length = ArmAt(cx - v.X, cz - v.Z, step.Dir, sx, sz);
            m_forcedLength = 0;
            if (length != step.Length) break; // an arm already there pushes another distance
            cx += v.X * length;
            cz += v.Z * length;
        }
        if (cx == hole.Position.X && cz == hole.Position.Z) ++hole.Amount;
        return true;
    }

    void AddRoute(int index) {
        int x, z;
        int blocks = 1;
        bool dispenser = (m_band.Allowed & kDispenser) &&
                         (((m_band.Required & kDispenser) && index == 0) || m_rng.Chance(0.2));
        bool outlet = false;
        if (!m_outlets.empty()) {
            Outlet o = m_outlets.back();
            m_outlets.pop_back();
            x = o.X;
            z = o.Z;
            At(x, z) = kFree;
            blocks = o.Blocks;
            dispenser = false;
            outlet = true;
        } else if (m_pendingStart >= 0 && Free(m_pendingStart / kFloor, m_pendingStart % kFloor)) {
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
            if (!Free(x + v.X, z + v.Z) || static_cast<int>(m_layout.ButtonData.size()) >= m_band.MaxButtons)
                return;
            ButtonData b;
            b.Position = {x, kLayer, z};
            b.Charges = blocks = m_rng.Range(1, (m_band.Allowed & kTripleHole) ? 3 : 2);
            b.Dispensers.push_back({v, {x, kLayer, z}});
            At(x, z) = kButtonCell;
            // A second way out: its blocks start a route of their own.
            if (Maybe(kTwoWay, 0.8, 0.3)) {
                int dir2 = (dir + m_rng.Range(1, 3)) % 4;
                GridPos w = DirectionVector(dir2);
                if (Free(x + w.X, z + w.Z)) {
                    b.Dispensers.push_back({w, {x, kLayer, z}});
                    m_outlets.push_back({x + w.X, z + w.Z, b.Charges});
                    At(x + w.X, z + w.Z) = kReserved;
                }
            }
            m_layout.ButtonData.push_back(b);
            x += v.X;
            z += v.Z;
        } else if (!outlet) {
            At(x, z) = kBlockCell;
            m_layout.PushablesData.push_back({x, kLayer, z});
        }
        int startX = x, startZ = z;
        int segments = m_rng.Range(std::max(1, m_band.MinPresses / 3), std::max(1, m_band.MaxPresses / 2));
        int previous = -1;
        const int ownHoles = static_cast<int>(m_layout.ConsumerData.size());
        for (int s = 0; s < segments; ++s) {
            bool moved = false;
            for (int tries = 0; tries < 6 && !moved; ++tries) {
                int aimLength = 0;
                int dir = tries == 0 ? AimAtHole(x, z, ownHoles, aimLength) : -1;
                m_forcedLength = dir >= 0 ? aimLength : 0;
                if (dir < 0) dir = m_rng.Range(0, 3);
                if (previous >= 0 && dir == (previous + 2) % 4) continue;
                GridPos v = DirectionVector(dir);
                int sx, sz;
                // The push must not start against a button: the cell just past the block is tested.
                if (!OnFloor(x + v.X, z + v.Z) || At(x + v.X, z + v.Z) == kButtonCell) continue;
                if (!Free(x - v.X, z - v.Z) && !ButtonAt(x - v.X, z - v.Z)) continue;
                int length = ArmAt(x - v.X, z - v.Z, dir, sx, sz);
                m_forcedLength = 0;
                if (length == 0 || (aimLength > 0 && length != aimLength)) continue;
                // A second block just ahead makes the push carry a row; it gets a hole where it lands.
                bool row = s == 0 && Maybe(kRows, 0.6, 0.15) && Free(x + v.X, z + v.Z) &&
                           OnFloor(x + 2 * v.X, z + 2 * v.Z) && At(x + 2 * v.X, z + 2 * v.Z) != kButtonCell;
                if (row) {
                    int ex = x + v.X * (length + 1), ez = z + v.Z * (length + 1);
                    At(x + v.X, z + v.Z) = kBlockCell;
                    m_layout.PushablesData.push_back({x + v.X, kLayer, z + v.Z});
                    if (Free(ex, ez)) m_layout.ConsumerData.push_back({1, {ex, 0, ez}});
                }
                if (sx != -100 && Free(sx, sz)) m_pendingStart = sx * kFloor + sz;
                int nx = x + v.X * length, nz = z + v.Z * length;
                if (!OnFloor(nx, nz)) continue;
                // Sometimes the block lands on a belt that carries it on.
                if (Free(nx, nz) && Maybe(kBelt, 0.5, 0.25)) {
                    int beltDir = m_rng.Range(0, 3);
                    int bx = nx, bz = nz;
                    // A run, and sometimes a second run turning off its end.
                    int runs = Maybe(kBeltIntoBelt, 0.8, 0.3) ? 2 : 1;
                    for (int r = 0; r < runs; ++r) {
                        if (r == 1) beltDir = (beltDir + (m_rng.Chance(0.5) ? 1 : 3)) % 4;
                        GridPos w = DirectionVector(beltDir);
                        int run = m_rng.Range(1, r == 0 ? 3 : 2), laid = 0;
                        while (laid < run && Free(bx, bz) && OnFloor(bx + w.X, bz + w.Z)) {
                            m_layout.BeltData.push_back({beltDir, {bx, 0, bz}});
                            At(bx, bz) = kBeltCell;
                            bx += w.X;
                            bz += w.Z;
                            ++laid;
                        }
                    }
                    nx = bx;
                    nz = bz;
                    // The belt may carry the block straight into the route's hole.
                    if (Maybe(kBeltIntoHole, 0.7, 0.3)) s = segments;
                }
                x = nx;
                z = nz;
                previous = dir;
                moved = true;
                if (aimLength > 0) s = segments; // the route ends in that hole
            }
        }
        if (x == startX && z == startZ) return;
        if (ConsumerData* hole = HoleAt(x, z)) {
            if ((m_band.Allowed & kDoubleHole) && hole->Amount == 1)
                hole->Amount = 2;
            else if ((m_band.Allowed & kTripleHole) && hole->Amount == 2)
                hole->Amount = 3;
            return;
        }
        if (!Free(x, z)) return;
        int amount = blocks;
        if (amount == 3 && !(m_band.Allowed & kTripleHole)) amount = 2;
        if (amount == 2 && !(m_band.Allowed & kDoubleHole)) amount = 1;
        m_layout.ConsumerData.push_back({amount, {x, 0, z}});
    }

    Rng m_rng;
    const Band& m_band;
    Layout m_layout;
    std::array<Cell, size_t{kFloor} * kFloor> m_cells;
    int m_pendingStart = -1;
    int m_forcedLength = 0;
    struct Outlet {
        int X, Z, Blocks;
    };
    std::vector<Outlet> m_outlets; // second ways of dispensers, whose routes are still to come
};

} // namespace

const std::vector<Band>& Bands() {
    constexpr uint32_t R = kRows, L = kLongPush, H = kDoubleHole, W = kWideArm, DS = kDualSide,
                       DB = kDualBehind, T = kTripleHole, S = kDispenser, TW = kTwoWay, B = kBelt,
                       BH = kBeltIntoHole, BB = kBeltIntoBelt;
    // Each band allows what the bands before it introduced and requires its own mechanic.
    static const std::vector<Band> bands = [] {
        struct Row {
            const char* Name;
            int MinButtons, MaxButtons, MinBlocks, MaxBlocks, MinHoles, MaxHoles, MinPresses, MaxPresses;
            uint32_t Required;
            int MinAdvanced;
            double MaxRandomWin;
        };
        const Row rows[] = {
            {"pushers", 2, 4, 1, 3, 1, 3, 2, 6, 0, 0, 0.9},
            {"rows", 2, 4, 2, 4, 1, 3, 3, 7, R, 0, 0.6},
            {"long pushers", 2, 4, 2, 4, 1, 3, 3, 8, L, 0, 0.5},
            {"two-block holes", 2, 5, 2, 5, 1, 3, 3, 9, H, 0, 0.4},
            {"arms travelling apart from their push", 2, 5, 2, 5, 1, 3, 3, 9, W, 0, 0.35},
            {"side-by-side buttons", 2, 5, 2, 5, 1, 3, 4, 10, DS, 0, 0.35},
            {"one-behind-another buttons", 2, 5, 2, 5, 1, 3, 4, 10, DB, 0, 0.35},
            {"three-block holes", 2, 5, 2, 5, 1, 3, 4, 11, T, 0, 0.3},
            {"dispensers", 2, 5, 1, 4, 1, 3, 4, 11, S, 0, 0.3},
            {"two-way dispensers", 2, 5, 1, 4, 1, 4, 4, 12, TW, 0, 0.3},
            {"belts", 2, 5, 2, 5, 1, 3, 4, 12, B, 0, 0.3},
            {"belts into holes", 2, 5, 2, 5, 1, 3, 4, 13, BH, 0, 0.3},
            {"belts into belts", 2, 5, 2, 5, 1, 3, 4, 13, BB, 0, 0.3},
            {"master", 3, 6, 3, 7, 2, 4, 6, 16, 0, 3, 0.25},
        };
        std::vector<Band> out;
        uint32_t allowed = 0;
        for (const Row& r : rows) {
            allowed |= r.Required;
            uint32_t all = R | L | H | W | DS | DB | T | S | TW | B | BH | BB;
            out.push_back({r.Name, r.MinButtons, r.MaxButtons, r.MinBlocks, r.MaxBlocks, r.MinHoles,
                           r.MaxHoles, r.MinPresses, r.MaxPresses, r.MinAdvanced > 0 ? all : allowed,
                           r.Required, r.MinAdvanced, r.MaxRandomWin});
        }
        return out;
    }();
    return bands;
}

const char* RejectReasonName(int reason) {
    static const char* names[] = {"unsolvable", "length",     "mechanics",  "looks",
                                  "ties",       "random win", "idle piece", "off centre",
                                  "order",      "never lost", "side tasks", "random break"};
    return reason >= 0 && reason < kNumReasons ? names[reason] : "?";
}

bool FollowsFileOrder(const std::vector<int>& taps) {
    if (taps.empty()) return false;
    if (taps.front() == 0) return true;
    const std::vector<int> order = FirstTapOrder(taps);
    return order.size() >= 2 && std::is_sorted(order.begin(), order.end());
}

namespace {
// Each cell an object stands on (the buttons, the blocks, the holes and the belts) and, with
// `withParts`, each cell that goes with one (the arms, the dispensers, the hint's cells), as `L`'s
// own: a const or a changeable layout.
template <class L, class F> void ForEachCell(L& layout, bool withParts, F&& f) {
    for (auto& b : layout.ButtonData) {
        f(b.Position);
        if (!withParts) continue;
        for (auto& p : b.Pushers)
            f(p.Position);
        for (auto& d : b.Dispensers)
            f(d.Position);
    }
    for (auto& p : layout.PushablesData)
        f(p.Position);
    for (auto& h : layout.ConsumerData)
        f(h.Position);
    for (auto& b : layout.BeltData)
        f(b.Position);
    if (!withParts) return;
    for (auto& d : layout.DispenserData)
        f(d.Position);
    for (auto& p : layout.HintData)
        f(p);
}
} // namespace

Bounds ObjectBounds(const Layout& layout) {
    Bounds r;
    ForEachCell(layout, false, [&r](GridPos p) {
        r.MinX = std::min(r.MinX, p.X), r.MaxX = std::max(r.MaxX, p.X);
        r.MinZ = std::min(r.MinZ, p.Z), r.MaxZ = std::max(r.MaxZ, p.Z);
    });
    return r;
}

void ShiftLayout(Layout& layout, int dx, int dz) {
    ForEachCell(layout, true, [dx, dz](GridPos& p) {
        p.X += dx;
        p.Z += dz;
    });
}

bool CentreLayout(Layout& layout) {
    Bounds r = ObjectBounds(layout);
    if (r.MinX > r.MaxX) return false;
    // Shift by whole cells so that the midpoint lands as near the floor's middle (3, 3) as it can.
    ShiftLayout(layout, static_cast<int>(std::floor(3.0 - r.MidX() + 0.5)),
                static_cast<int>(std::floor(3.0 - r.MidZ() + 0.5)));
    for (const ButtonData& b : layout.ButtonData)
        for (const PusherData& p : b.Pushers)
            if (!OnFloor(p.Position.X, p.Position.Z)) return false;
    return true;
}

Layout MakeCandidate(uint64_t seed, int band) {
    Builder builder(seed, Bands().at(band));
    return builder.Build();
}

std::vector<Candidate> Generate(uint64_t seed, int bandIndex, int count, int maxAttempts,
                                GenerateStats* stats) {
    std::vector<Candidate> kept;
    GenerateEach(
        seed, bandIndex, count, maxAttempts, [&kept](const Candidate& c) { kept.push_back(c); }, stats);
    return kept;
}

int GenerateEach(uint64_t seed, int bandIndex, int count, int maxAttempts,
                 const std::function<void(const Candidate&)>& onKept, GenerateStats* stats) {
    const Band& band = Bands().at(bandIndex);
    GenerateStats local;
    GenerateStats& st = stats ? *stats : local;
    int kept = 0;
    for (int attempt = 0; attempt < maxAttempts && kept < count; ++attempt) {
        ++st.Attempts;
        uint64_t candidateSeed = MixSeed(seed, bandIndex, attempt);
        Layout layout = MakeCandidate(candidateSeed, bandIndex);
        auto reject = [&st](RejectReason r) { ++st.Rejected[r]; };
        if (layout.ConsumerData.empty() || layout.ButtonData.size() < 2) {
            reject(kUnsolved);
            continue;
        }
        if (!CentreLayout(layout)) {
            reject(kOffCentre);
            continue;
        }
        // The buttons in an order of their own, so that the file says nothing about the solution.
        Rng order(candidateSeed ^ 0x5bd1e995ULL);
        for (size_t i = layout.ButtonData.size(); i > 1; --i)
            std::swap(layout.ButtonData[i - 1],
                      layout.ButtonData[static_cast<size_t>(order.Range(0, static_cast<int>(i) - 1))]);
        SolveOptions options;
        options.MaxStates = 200'000;
        options.MaxPresses = band.MaxPresses;
        SolveResult solved = Solve(Board(layout), options);
        if (!solved.Solvable) {
            reject(kUnsolved);
            continue;
        }
        // Neither the first button of the file first nor the buttons in file order: move the
        // first-tapped button to the end of the file, and solve again.
        for (int round = 0; round < 3 && solved.Solvable && FollowsFileOrder(solved.Solution); ++round) {
            size_t first = static_cast<size_t>(solved.Solution.front());
            ButtonData moved = layout.ButtonData[first];
            layout.ButtonData.erase(layout.ButtonData.begin() + static_cast<long>(first));
            layout.ButtonData.push_back(moved);
            solved = Solve(Board(layout), options);
        }
        Board board(layout);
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
        if (FollowsFileOrder(solved.Solution)) {
            reject(kOrder);
            continue;
        }
        if (!IsTieRobust(board, solved.Solution)) {
            reject(kTies);
            continue;
        }
        LevelMetrics metrics = Measure(layout, solved.Solution);
        if (!metrics.CleanShortest || metrics.RepeatedPairs > metrics.Presses / 4) {
            reject(kLooks);
            continue;
        }
        if (metrics.BrokenChance > 0.045) {
            reject(kBrokenChance);
            continue;
        }
        if (metrics.RandomWin20 > band.MaxRandomWin || !metrics.GraphComplete) {
            reject(kRandomWin);
            continue;
        }
        if (!metrics.CanBeLost) {
            reject(kNoLoss);
            continue;
        }
        if (metrics.Groups > 1) {
            reject(kSideTasks);
            continue;
        }
        if (!IsMinimal(layout, solved.Solution)) {
            reject(kIdlePiece);
            continue;
        }
        ++st.Kept;
        ++kept;
        onKept({layout, solved.Solution, metrics, bandIndex, candidateSeed, attempt});
    }
    return kept;
}

} // namespace bp::tools
