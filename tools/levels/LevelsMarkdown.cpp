// The level set's markdown page: what the check checks, the difficulty measure, and a table of
// every level beside the figures of another set where one is given.
#include "tools/levels/LevelSet.h"
#include "tools/levels/LevelSetShared.h"

namespace bp::tools {

using namespace levelset;

std::string LevelsMarkdown(const std::vector<LevelReport>& reports, const std::string& generationNotes,
                           const std::vector<LevelReport>* before) {
    std::string out = R"(# Levels

The 115 layouts in `assets/StageData2` come from the level generator (`blockpark levels build`),
except the three teaching levels, which are made by hand. This page is written by
`blockpark levels build` (the tables alone by `blockpark levels report`).

## What `blockpark levels check` checks

For every level, from the solver's own model of the rules and its graph of positions (the board
at rest after each tap) and taps:

- **solvable and robust**: the solver finds a shortest solution, and it leaves the same positions
  at 30, 60 and 144 frames per second and with the events of one moment in creation, reversed or
  shuffled order; the real game replays it to a win at 30, 60 and 144 frames per second.
- **centred**: the objects' midpoint (the one the camera centres on) lies within half a cell of the
  floor's middle in x and within a cell in z, and the objects' bounds take in the middle cell.
- **clean**: no shortest solution passes a broken-looking position (a block outside the floor,
  inside or across a button cell, or two blocks in one cell); 20 random taps meet one less than 5 %
  of the time on every level and less than 2 % on average.
- **distinct**: no two levels have the same graph of positions and taps up to renaming buttons and
  positions (compared by a colour-refinement hash), and no two neighbouring levels from level 4 on
  have the same solution pattern (buttons named by first tap: `ABAC`).
- **demanding**, after the teaching levels: the solution's buttons form one group (two buttons
  belong together when tapping them in the other order, at some position the solution passes,
  ends elsewhere), no more repeated tap pairs than a quarter of the taps, the solution neither
  starts with the file's first button nor taps the buttons in file order, and the level can be lost;
  20 random taps win at most 15 % of the levels after level 20 on average and no level after 30 more
  than 35 % of the time.
- **rising**: Kendall's tau-b between the level number and the shortest solution's taps is at least
  0.8, and between the level number and the positions at least 0.7.
- **mechanics one at a time**: every mechanic the rules allow appears; the first level with one
  brings no other new one, its solution uses it, and it takes no more taps than the level before.
- **teaching levels** 1 to 3: at most three taps, and their hints are the solution's buttons.
- **the level table**: a row per layout, points that never fall, double rewards and parking
  pictures, none of them on a fifth level (a skin reward's slot).

`levels check` is part of the test suite (`ShippedLevels.PassTheLevelsCheck`).

## Difficulty measure

    difficulty = taps + log2(1 + positions) + 0.5 * log2(1 + dead ends) + 0.5 * buttons tapped

- **taps**: length of the shortest solution.
- **positions**: rest positions reachable from the start.
- **dead ends**: reachable positions from which the level is lost, and taps that lose it.
- **buttons tapped**: distinct buttons of the solution, which all interact (one group).

The level table's points follow the difficulty.

)";
    auto figures = [](const SetFigures& f) {
        return std::vector<std::string>{
            Format("%d", f.OffCentre),
            Format("%d", f.DirtySolutions),
            Format("%.2f %% / %.1f %%", 100 * f.BrokenMean, 100 * f.BrokenMax),
            Format("%d", f.SameGraph),
            Format("%d", f.SamePatternNeighbours),
            Format("%d", f.SideTasks),
            Format("%d", f.FirstButtonFirst),
            Format("%d", f.FileOrder),
            Format("%d", f.NeverLost),
            Format("%.1f %%", 100 * f.RandomWinAfter20),
            Format("%.1f %%", 100 * f.RandomWinMaxAfter30),
            Format("%.3f", f.TauPresses),
            Format("%.3f", f.TauStates),
            Format("%.3f", f.TauDifficulty),
            Format("%d of %d", CountFeatures(f.Features), kNumFeatures),
            Format("%d", f.MechanicIntroFaults),
        };
    };
    static const char* rows[] = {
        "levels off centre or crowded (x > 0.5, z > 1 cell)",
        "levels whose shortest solution passes a broken-looking position",
        "20 random taps meet a broken-looking position (mean / worst level)",
        "levels whose graph another level repeats",
        "neighbouring levels with the same solution pattern (from level 4)",
        "levels after 3 whose buttons split into independent groups",
        "levels after 3 whose solution starts with the file's first button",
        "levels after 3 whose solution starts with the first button or taps in file order",
        "levels after 3 that cannot be lost",
        "20 random taps win, levels after 20, mean",
        "20 random taps win, levels after 30, worst",
        "Kendall tau, level number and taps",
        "Kendall tau, level number and positions",
        "Kendall tau, level number and difficulty",
        "mechanics used",
        "mechanics introduced two at once, unused or not gently",
    };
    const SetFigures nowFigures = Summarise(reports);
    std::vector<std::string> now = figures(nowFigures);
    out += "## The set in figures\n\n";
    if (before) {
        std::vector<std::string> old = figures(Summarise(*before));
        out += "| measure | before | now |\n|---|---|---|\n";
        for (size_t i = 0; i < now.size(); ++i)
            out += Format("| %s | %s | %s |\n", rows[i], old[i].c_str(), now[i].c_str());
    } else {
        out += "| measure | now |\n|---|---|\n";
        for (size_t i = 0; i < now.size(); ++i)
            out += Format("| %s | %s |\n", rows[i], now[i].c_str());
    }
    out += "\n## Mechanics, one at a time\n\nLevels 1 to 3 teach a single push, a push that sets up another, "
           "and a row. "
           "Each band of the generator then brings one mechanic, and its first level is a gentle one:\n\n";
    for (const std::string& line : nowFigures.Introductions)
        out += "- " + line + "\n";
    out += "\n";
    if (!generationNotes.empty()) {
        out += "## Generation\n\nCandidates per band, and how many passed the generator's checks (solvable "
               "within "
               "the band's taps, using its mechanic and only those introduced before it, centred, clean, "
               "robust to event order, one group of buttons, losable, under the band's random-win limit, and "
               "every block, button and charge needed or setting a trap). The level set then takes from each "
               "band's pool the levels nearest a rising line of taps and positions, with graphs unlike every "
               "other level's:\n\n";
        out += generationNotes + "\n";
    }
    out +=
        "## Levels\n\n| level | taps | positions | dead ends | buttons | difficulty | random win (20 taps) | "
        "broken met | pattern | mechanics |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelReport& r : reports) {
        const LevelMetrics& m = r.Metrics;
        out += Format("| %d | %d | %zu | %d | %d | %.1f | %.3f | %.3f | %s | %s |\n", r.Layout + 1, m.Presses,
                      m.States, m.DeadEnds, m.Interacting, m.Difficulty, m.RandomWin20, m.BrokenChance,
                      m.Pattern.c_str(), FeatureNames(m.Features).c_str());
    }
    return out;
}

} // namespace bp::tools
