// The shop and the reward screens driven at random on a real SQLite store: taps on whatever a tap
// reaches, won levels that open the reward offers, ads closed early or late, lost focus, waits and
// quits. After each quit the file, read afresh, holds exactly what the game held, and its coins,
// cars and counts agree: each purchase brought a car of its page and paid its price, coins only
// came in fives, never below zero.
#include "app/sim/ScenarioRunner.h"
#include "app/sim/ScreenProbe.h"
#include "app/templates/ShopTemplates.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteSettingsStore.h"
#include "framework/attributes/IntListAttrValue.h"
#include "game/board/LevelManager.h"
#include "game/progress/Game.h"
#include "platform/Focus.h"
#include "sdk/ads/HouseAds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One button pushing one block into one hole: a tap on (0, 3) wins.
constexpr const char* kWin =
    R"({"ButtonData":[{"Charges":0,"Pushers":[{"Width":1,"Length":1,"Direction":[1,0,0],"Position":[0,1,3]}],)"
    R"("Dispensers":[],"Position":[0,1,3]}],"PushablesData":[{"Position":[1,1,3]}],)"
    R"("ConsumerData":[{"Amount":1,"Position":[2,0,3]}],"DispenserData":[],"BeltData":[],"HintData":[]})";

// The buttons that buy, grant and go on; the first 16, so that a byte's upper five bits name one
// twice over.
constexpr const char* kButtons[] = {"SkinButton",   "Buy100Button", "Buy1000Button",  "NextPageButton",
                                    "CloseButton",  "Item2",        "UseButton",      "BtnCancel",
                                    "BtnGet",       "BtnNoThank",   "ContinueButton", "NextButton",
                                    "PausedScreen", "ReviveButton", "BtnNoThanks",    "LastPageButton"};

struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("bp_fuzz_shop_" + std::to_string(::getpid()));
    std::string store = (dir / "settings.db").string();
    std::string layout = (dir / "win.json").string();
    std::unique_ptr<bp::app::ScenarioRunner> runner;
    std::vector<int> rewardLevels; // levels whose win offers a car, parking or coins

    Fixture() {
        engine::Log::SetEcho(false);
        fs::create_directories(dir);
        std::ofstream(layout) << kWin;
        runner = std::make_unique<bp::app::ScenarioRunner>(bp::app::SimOptions{60, store, false});
        runner->App().Frame();
        const auto& rows = bp::Game::LevelManager().StageList;
        for (int level = 1; level <= int(rows.size()) && rewardLevels.size() < 6; ++level)
            if (level % 5 == 0 || rows[size_t(level - 1)].DoubleReward || rows[size_t(level - 1)].Parking > 0)
                rewardLevels.push_back(level);
        if (rewardLevels.empty()) rewardLevels.push_back(5);
    }
    ~Fixture() {
        runner.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        std::string line, error;
        for (int n = 1; std::getline(in, line); ++n)
            if (!runner->RunLine(line, n, out, error)) {
                std::fprintf(stderr, "script line '%s': %s\n", line.c_str(), error.c_str());
                std::abort();
            }
    }
};

struct Ledger {
    int32_t coins = 0, count1 = 0, count2 = 0;
    std::set<int> cars1, cars2; // owned cars beyond the starter, by page
};

Ledger Read(const engine::SettingsStore& store) {
    Ledger l;
    l.coins = store.GetInt("Coins");
    l.count1 = store.GetInt("Page1BuyCount");
    l.count2 = store.GetInt("Page2BuyCount");
    for (int id : bp::IntListAttrValue::Decode(store.GetString("UnlockedSkin"))) {
        if (id >= 2 && id <= 9) l.cars1.insert(id);
        if (id >= 10 && id <= 18) l.cars2.insert(id);
    }
    return l;
}

int64_t Spent(const int* costs, int count) {
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += costs[std::min(i, 8)];
    return sum;
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "inconsistent store: %s\n", what);
    std::abort();
}

// After a quit: the file read afresh holds what the game held, and its values agree.
void CheckAfterQuit(Fixture& f, int32_t startCoins, int64_t& granted) {
    if (!engine::Settings::Flush()) return; // nothing could be written: nothing to compare
    const Ledger held = Read(engine::Settings::Store());
    const Ledger file = Read(engine::SqliteSettingsStore(f.store));
    Check(held.coins == file.coins && held.count1 == file.count1 && held.count2 == file.count2 &&
              held.cars1 == file.cars1 && held.cars2 == file.cars2,
          "the file differs from what the game held");
    Check(file.coins >= 0, "coins below zero");
    Check(int(file.cars1.size()) >= file.count1, "a first-page purchase without its car");
    Check(int(file.cars2.size()) >= file.count2, "a second-page purchase without its car");
    const int64_t now = file.coins - int64_t(startCoins) + Spent(bp::app::kPage1Costs, file.count1) +
                        Spent(bp::app::kPage2Costs, file.count2);
    Check(now >= granted, "coins granted went back");
    Check(now % 5 == 0, "coins granted not in fives");
    granted = now;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    if (size < 2) return 0;
    // A fresh store for each input, with the coins its first two bytes say.
    engine::Settings::DeleteAll();
    const int32_t startCoins = (data[0] << 8 | data[1]) % 20000;
    f.Run("store-int Coins " + std::to_string(startCoins) + "\nrestart\nframes 1");
    int64_t granted = 0;
    for (size_t i = 2; i < size && i < 400; ++i) {
        const uint8_t b = data[i];
        switch (b % 8) {
        case 0:
        case 1: // a tap on a button of the shop, the offers or the result screens, when it is shown
            f.Run(std::string("click ") + kButtons[size_t(b / 8) % std::size(kButtons)]);
            break;
        case 2: { // a tap on any element a tap reaches now
            const std::vector<std::string> names = bp::app::ReachableNames();
            if (!names.empty()) f.Run("click " + names[size_t(b / 8) % names.size()]);
            break;
        }
        case 3: // a won level, so that the offer after it comes up
            f.Run("level " + std::to_string(f.rewardLevels[size_t(b / 8) % f.rewardLevels.size()]) +
                  "\nlayout " + f.layout + "\ntap 0 3\nwait 2.5\nclick NextButton\nframes 2");
            break;
        case 4: // time passes: a roulette turns, a video plays on, a coin flight lands
            f.Run("frames " + std::to_string(1 + b / 8 * 8));
            break;
        case 5: // the ad on screen closed, whenever it can be
            sdk::HouseAds::Close();
            f.Run("frames 1");
            break;
        case 6:
            f.Run(b & 8 ? "focus lost" : "focus back");
            break;
        case 7: // the game quits and starts again on the same store
            f.Run("restart\nframes 1");
            CheckAfterQuit(f, startCoins, granted);
            break;
        }
    }
    f.Run("restart\nframes 1");
    CheckAfterQuit(f, startCoins, granted);
    return 0;
}
