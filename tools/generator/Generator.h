#pragma once
// The level generator: candidate layouts of one mechanic band on the 7 x 7 floor, kept when the
// solver proves them solvable and the analyses find them worth playing.

#include "tools/generator/Analysis.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bp::tools {

// A band introduces one mechanic (or, for the last ones, combines them) and sets the size of the
// candidates made for it.
struct Band {
    const char* Name;
    int MinButtons, MaxButtons;
    int MinBlocks, MaxBlocks;
    int MinHoles, MaxHoles;
    int MinPresses, MaxPresses;
    uint32_t Allowed;  // mechanics the layout may contain
    uint32_t Required; // mechanics the solution must use
    int MinAdvanced;   // advanced mechanics the solution must use, beyond Required
    double MaxRandomWin;
};

const std::vector<Band>& Bands();

struct Candidate {
    Layout Level;
    std::vector<int> Solution;
    LevelMetrics Metrics;
    int Band = 0;
    uint64_t Seed = 0;
    int Attempt = 0;
};

struct GenerateStats {
    int Attempts = 0; // candidate layouts made
    int Solvable = 0; // of those, solvable within the band's taps
    int Kept = 0;
    int Rejected[16] = {}; // by reason, see RejectReason
};

enum RejectReason {
    kUnsolved,
    kLength,
    kMechanics,
    kLooks,
    kTies,
    kRandomWin,
    kIdlePiece,
    kOffCentre,
    kOrder,
    kNoLoss,
    kSideTasks,
    kBrokenChance,
    kNumReasons
};
const char* RejectReasonName(int reason);

// The first `count` layouts that pass, from this seed; the same seed always gives the same ones.
std::vector<Candidate> Generate(uint64_t seed, int band, int count, int maxAttempts,
                                GenerateStats* stats = nullptr);
// The same layouts, each handed to onKept as soon as it passes and then let go; answers how many.
int GenerateEach(uint64_t seed, int band, int count, int maxAttempts,
                 const std::function<void(const Candidate&)>& onKept, GenerateStats* stats = nullptr);

// The solution starts with the file's first button, or taps its buttons first in file order.
bool FollowsFileOrder(const std::vector<int>& taps);

// The cells the objects' records take, as the camera's centring counts them (buttons by their
// own cell, blocks, holes and belts).
struct Bounds {
    int MinX = 1000, MaxX = -1000, MinZ = 1000, MaxZ = -1000;
    double MidX() const { return (MinX + MaxX) * 0.5; }
    double MidZ() const { return (MinZ + MaxZ) * 0.5; }
};
Bounds ObjectBounds(const Layout& layout);
// Moves every record of the layout by whole cells.
void ShiftLayout(Layout& layout, int dx, int dz);

// Moves every object by whole cells so that the objects' midpoint lies within half a cell of the
// floor's middle; false when a pusher would leave the floor.
bool CentreLayout(Layout& layout);

// One candidate layout for a band (unchecked): for tests and the generator's loop.
Layout MakeCandidate(uint64_t seed, int band);

} // namespace bp::tools
