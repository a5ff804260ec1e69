// Coins, cars and rewards through the real scene, as a player meets them: the reward offered
// after a won level, coins earned by a watched video and spent in the shop's roulette, the car
// in use and the unlocks kept across a restart. A scripted ad network stands in for the real
// ones, so a video is ready and ends as each test says.
#include "SimFixture.h"
#include "ads/AdTask.h"
#include "ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/LevelManager.h"
#include "game/progress/Game.h"
#include "game/ui/CarSkinItemUI.h"
#include "game/ui/CoinReward.h"
#include "game/ui/GrantCelebration.h"
#include "game/ui/ParkingScreen.h"
#include "game/ui/RewardFlow.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/SkinReward.h"

#include <algorithm>
#include <set>

namespace bp::testing {
namespace {

// One tap wins this board: the arm at x 0 pushes the block at x 1 east into the hole for one block
// at x 2.
const json kWin = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}});

// Watched completes the ad task with success and ClosedEarly completes it without. Unfilled never
// completes it: the network reports not ready and passes the task on.
enum class Video { Watched, ClosedEarly, Unfilled };

// Serves every rewarded video at once and ends it as `Ending` says.
class VideoNetwork : public AdBase {
public:
    // Static because the ad code builds the networks itself through the factory below, so a test
    // has no instance to steer. The value is read at every call, so a test can change it while a
    // screen is open.
    static inline Video Ending = Video::Watched;
    static inline int Shown = 0;
    bp::Advertiser Advertiser() const override { return Advertiser::AdMob; }
    void Init() override {}
    bool ShowRewardedVideo(const AdTaskPtr& task, int32_t) override {
        if (Ending == Video::Unfilled) {
            // Hands the task on instead of completing it. This is the only network in the list, so
            // the request ends with no video and the game shows its notice.
            task->ReqNextAd();
            return false;
        }
        // Counts videos closed early as well, since both endings pass through here. The completion
        // is then reported inside this call, so the task has its result before the caller gets the
        // return value.
        ++Shown;
        task->OnAdCompletedSuccess(Ending == Video::Watched);
        return true;
    }
    bool IsRewardedVideoReady(AdPlacement) const override { return Ending != Video::Unfilled; }
};

struct WithVideoNetwork {
    // Resets the static fields, which would otherwise carry one test's ending and count into the
    // next test of the same process.
    WithVideoNetwork() {
        VideoNetwork::Ending = Video::Watched;
        VideoNetwork::Shown = 0;
        Ads::MakeAdapters = [] {
            std::vector<std::unique_ptr<AdBase>> out;
            out.push_back(std::make_unique<VideoNetwork>());
            return out;
        };
    }
    // Removes the factory so that later tests in this process do not get the scripted network.
    ~WithVideoNetwork() { Ads::MakeAdapters = nullptr; }
};

// The order of the bases matters. WithVideoNetwork is constructed before SimTest and destroyed
// after it, so the factory is in place for the whole life of the simulated game.
class EconomyTest : public WithVideoNetwork, public SimTest {
protected:
    // The first level past `from` whose table row matches.
    int LevelWhere(int from, const std::function<bool(const StageInfo&)>& wanted) {
        const auto& rows = Game::LevelManager().StageList;
        // Levels count from 1 and rows from 0, so level 7 is row 6, and `from` itself is tried
        // too. Multiples of five are passed over because the car offer comes first there while a
        // car is still locked, and would hide the offer the test wants.
        for (int level = from; level <= int(rows.size()); ++level)
            if (level % 5 != 0 && wanted(rows[size_t(level - 1)])) return level;
        // Marks the test as failed but does not stop it, so a usable level number still has to be
        // returned.
        ADD_FAILURE() << "no such level in the table";
        return from;
    }
    void WinLevel(int level) {
        // The level number is set first and only the board is then replaced. The reward and the
        // next level therefore follow the real table row, while the win takes a single tap.
        Run("level " + std::to_string(level));
        Load(kWin);
        Run("tap 0 3\nwait 2.5");
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(Has(Dump()["screens"], "SuccScreen"));
        Run("click NextButton\nframes 2");
    }
    json Unlocked() { return Dump()["skins"]["unlocked"]; }
};

// Asks Choose directly with handmade rows, without playing. The order shown is car, parking
// picture, coins, nothing: the row for level 5 would allow all three offers, and the car wins.
TEST_F(EconomyTest, TheOfferAfterAWinFollowsItsPriorities) {
    SkinManager& skins = Game::SkinManager();
    struct Case {
        int level;
        StageInfo row;
        bool allCarsOwned;
        int parkingEarned;
        RewardFlow::Offer offer;
    } cases[] = {
        {5, {5, 10, 1, true}, false, 0, RewardFlow::Offer::Skin},
        {10, {10, 10, 1, true}, true, 0, RewardFlow::Offer::Parking}, // every car owned: the next offer
        {7, {7, 10, 1, true}, false, 3, RewardFlow::Offer::Parking},
        {7, {7, 10, 1, true}, false, 4, RewardFlow::Offer::Coins}, // all four pictures earned
        {7, {7, 10, 0, true}, false, 0, RewardFlow::Offer::Coins},
        {7, {7, 10, 0, false}, false, 0, RewardFlow::Offer::None},
        {4, {4, 10, 0, false}, false, 0, RewardFlow::Offer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case sets every car and the parking count afresh, so nothing carries over from the
        // case before. The first car is owned in both settings; the others decide whether there is
        // a car to offer.
        for (const auto& row : skins.SkinList)
            row->IsUnlock = c.allCarsOwned || row.get() == skins.SkinList[0].get();
        skins.CurrentParking.SetValue(c.parkingEarned);
        EXPECT_EQ(RewardFlow::Choose(c.level, c.row), c.offer);
    }
}

TEST_F(EconomyTest, AWatchedCoinVideoPaysOnceAndTheCoinsFlyOnToTheNextLevel) {
    // Rows with a parking picture are excluded because that offer comes before the coins.
    const int level = LevelWhere(1, [](const StageInfo& r) { return r.DoubleReward && r.Parking == 0; });
    const int point = Game::LevelManager().GetStageInfo(level).Point;
    WinLevel(level);
    json d = Dump();
    ASSERT_EQ(d["reward"], "CoinReward");
    // The video pays five times the level's points: 10 points show as "+50".
    EXPECT_TRUE(Has(d["texts"], "+" + std::to_string(5 * point))) << d["texts"];
    EXPECT_FALSE(Has(d["ui"], "BtnNoThank")) << "the decline button waits 2 s";
    Run("wait 2.1");
    EXPECT_TRUE(Has(Dump()["ui"], "BtnNoThank"));
    Run("click BtnGet\nframes 3");
    // A second tap while the coins fly is not a second grant.
    CoinReward::Instance()->OnClickGet();
    Run("frames 3");
    // A second request would raise this count even if its coins were never paid.
    EXPECT_EQ(VideoNetwork::Shown, 1);
    Run("wait 1.5");
    d = Dump();
    EXPECT_EQ(d["coins"], 5 * point);
    EXPECT_TRUE(Has(d["sounds"], "coin_reward_open"));
    Run("wait 1");
    d = Dump();
    EXPECT_EQ(d["state"], "Gaming") << "the end of the coin flight leads on";
    EXPECT_EQ(d["level"], level + 1);
    // Checked again after the level change, so a payment that arrives late, at the end of the
    // flight, would fail here.
    EXPECT_EQ(d["coins"], 5 * point);
}

TEST_F(EconomyTest, AVideoClosedEarlyGrantsNothing) {
    VideoNetwork::Ending = Video::ClosedEarly;
    const int level = LevelWhere(1, [](const StageInfo& r) { return r.DoubleReward && r.Parking == 0; });
    WinLevel(level);
    Run("click BtnGet\nwait 2");
    json d = Dump();
    EXPECT_EQ(d["coins"], 0);
    EXPECT_EQ(d["reward"], "CoinReward") << "the offer stays";
    Run("click ContinueButton\nframes 2");
    EXPECT_EQ(Dump()["level"], level + 1);
}

TEST_F(EconomyTest, TheCoinOffersVideoButtonWaitsForAVideoAndFollowsItWithinHalfASecond) {
    // Set before the win so that the offer opens with no video ready and its button starts in the
    // loading state.
    VideoNetwork::Ending = Video::Unfilled;
    WinLevel(LevelWhere(1, [](const StageInfo& r) { return r.DoubleReward && r.Parking == 0; }));
    ASSERT_EQ(Dump()["reward"], "CoinReward");
    CoinReward* screen = CoinReward::Instance();
    struct Step {
        const char* run;
        bool ready;
    };
    // One frame with nothing to serve keeps the loading mark. Then a video becomes ready, and 0.6
    // s is just longer than the half second the button may take to notice.
    for (const Step& step : {Step{"frames 1", false}, Step{"wait 0.6", true}}) {
        SCOPED_TRACE(step.run);
        VideoNetwork::Ending = step.ready ? Video::Watched : Video::Unfilled;
        Run(step.run);
        EXPECT_EQ(screen->Loading->ActiveSelf(), !step.ready);
        EXPECT_EQ(screen->BtnShine->ActiveSelf(), step.ready);
        EXPECT_EQ(screen->BtnGet->Interactable(), step.ready);
    }
}

TEST_F(EconomyTest, WithAdvertisingSwitchedOffTheCoinVideoIsStillOfferedAndPays) {
    const int level = LevelWhere(1, [](const StageInfo& r) { return r.DoubleReward && r.Parking == 0; });
    const int point = Game::LevelManager().GetStageInfo(level).Point;
    Run("remote show_ad 0");
    WinLevel(level);
    ASSERT_EQ(Dump()["reward"], "CoinReward");
    Run("wait 0.6");
    CoinReward* screen = CoinReward::Instance();
    EXPECT_FALSE(screen->Loading->ActiveSelf()) << "not stuck on its loading line";
    EXPECT_TRUE(screen->BtnGet->Interactable());
    Run("click BtnGet\nwait 1.5");
    EXPECT_EQ(Dump()["coins"], 5 * point);
}

TEST_F(EconomyTest, TheCarOfferUnlocksTheCarWhenWatchedAndGoesOnEitherWay) {
    WinLevel(5);
    ASSERT_EQ(Dump()["reward"], "SkinReward");
    // Read before the click, because taking the offer leaves this screen for the next level.
    const int offered = SkinReward::Instance()->SkinId();
    const auto& icon = SkinReward::Instance()->Icon->GetSprite();
    ASSERT_TRUE(icon) << "the car's picture is registered where the offer looks for it";
    // Ids below 10 are padded to two digits: car 7 is "Skin07" and car 12 is "Skin12".
    EXPECT_EQ(icon->Name, (offered < 10 ? "Skin/PeopleSkinUI/Skin0" : "Skin/PeopleSkinUI/Skin") +
                              std::to_string(offered));
    EXPECT_FALSE(Has(Unlocked(), std::to_string(offered)));
    Run("click UseButton\nwait 0.5");
    json d = Dump();
    EXPECT_TRUE(std::count(d["skins"]["unlocked"].begin(), d["skins"]["unlocked"].end(), offered) == 1);
    EXPECT_EQ(d["skins"]["current"], offered);
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_EQ(d["level"], 6);
    EXPECT_EQ(Game::User().SkinRewardToPlayed.Value(), -1);

    // A video that no network serves keeps the offer with a notice; declining goes on.
    VideoNetwork::Ending = Video::Unfilled;
    // Another multiple of five with cars still locked, so the car offer comes up again.
    WinLevel(10);
    Run("click UseButton\nframes 5");
    d = Dump();
    EXPECT_EQ(d["reward"], "SkinReward");
    EXPECT_TRUE(Has(d["texts"], "No video right now. Try again later.")) << d["texts"];
    // The decline button appears only after a delay, so the click has to wait for it.
    Run("wait 2.1\nclick BtnCancel\nframes 2");
    d = Dump();
    EXPECT_EQ(d["level"], 11);
    // The two are the first car and the one granted after level 5.
    EXPECT_EQ(d["skins"]["unlocked"].size(), 2u) << "nothing granted";
}

TEST_F(EconomyTest, ParkingOffersTheNextPictureUpToTheFourth) {
    const int level = LevelWhere(1, [](const StageInfo& r) { return r.Parking > 0; });
    // The first and the last picture that can still be offered: with 3 earned the offer is
    // "parking 4", and with 4 earned there would be none.
    for (int earned : {0, 3}) {
        SCOPED_TRACE(earned);
        // Must be set before the win, because the offer is chosen on the way out of the success
        // screen.
        Game::SkinManager().CurrentParking.SetValue(earned);
        WinLevel(level);
        ASSERT_EQ(Dump()["reward"], "ParkingScreen");
        EXPECT_EQ(ParkingScreen::Instance()->Parking(), earned + 1);
        const auto& picture = ParkingScreen::Instance()->ParkingSpriteRenderer->GetSprite();
        ASSERT_TRUE(picture) << "the picture is registered where the offer looks for it";
        EXPECT_EQ(picture->Name, "parking " + std::to_string(earned + 1));
        // The wait outlasts the usual delay of the decline button, so its absence below comes from
        // the grant and not from looking too early.
        Run("click BtnGet\nframes 3\nwait 2.5");
        json d = Dump();
        EXPECT_EQ(d["store"]["CurrentParking"], earned + 1);
        EXPECT_FALSE(Has(d["ui"], "BtnNoThank")) << "no decline after a grant";
        EXPECT_FALSE(Has(d["ui"], "BtnGet"));
        Run("click ContinueButton\nframes 2");
    }
}

TEST_F(EconomyTest, AGrantShowsItselfAndTheWayOnIsALabelledContinue) {
    // Parking: the way on is a labelled button from the start; after the video the lot with its
    // new car stays, the video button goes with its glow and its note, and a word says it is done.
    const int level = LevelWhere(1, [](const StageInfo& r) { return r.Parking > 0; });
    // The way on of a reward screen, as it reads.
    auto wayOn = [](const engine::Component* screen) {
        const engine::Transform* label = screen->GetTransform()->Find("Card/ContinueButton/Label");
        return label ? label->GetGameObject()->GetComponent<engine::Label>()->PlainText() : "(none)";
    };
    WinLevel(level);
    ASSERT_EQ(Dump()["reward"], "ParkingScreen");
    EXPECT_EQ(wayOn(ParkingScreen::Instance()), "Continue");
    Run("click BtnGet\nframes 3");
    json d = Dump();
    EXPECT_TRUE(Has(d["texts"], "Parked! One more car in your lot")) << d["texts"];
    EXPECT_TRUE(Has(d["texts"], "New car in your lot!")) << "the celebration";
    EXPECT_FALSE(ParkingScreen::Instance()->BtnShine->ActiveSelf()) << "no empty glow left behind";
    EXPECT_FALSE(ParkingScreen::Instance()->Loading->ActiveSelf());
    EXPECT_TRUE(Has(d["ui"], "ContinueButton"));
    Run("wait 1");
    EXPECT_FALSE(ParkingScreen::Instance()->BtnShine->ActiveSelf()) << "the poll does not bring it back";
    Run("wait 1");
    EXPECT_FALSE(Has(Dump()["texts"], "New car in your lot!")) << "a short moment";
    EXPECT_TRUE(Has(Dump()["texts"], "Parked! One more car in your lot")) << "the word stays";
    Run("click ContinueButton\nframes 2");

    // A car: the screen gives way to the next level at once, the celebration with the car stays.
    WinLevel(5);
    ASSERT_EQ(Dump()["reward"], "SkinReward");
    Run("click UseButton\nwait 0.5");
    d = Dump();
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_TRUE(Has(d["texts"], "New car unlocked!")) << d["texts"];
    Run("wait 2");
    EXPECT_FALSE(Has(Dump()["texts"], "New car unlocked!"));

    // Coins: when they land.
    const int coinLevel = LevelWhere(6, [](const StageInfo& r) { return r.DoubleReward && r.Parking == 0; });
    const int point = Game::LevelManager().GetStageInfo(coinLevel).Point;
    WinLevel(coinLevel);
    ASSERT_EQ(Dump()["reward"], "CoinReward");
    EXPECT_EQ(wayOn(CoinReward::Instance()), "Continue");
    Run("click BtnGet\nwait 1.5");
    EXPECT_TRUE(Has(Dump()["texts"], "+" + std::to_string(5 * point) + " coins")) << Dump()["texts"];
}

TEST_F(EconomyTest, TheRouletteSpendsOnceAndUnlocksALockedCarThatStaysAfterARestart) {
    // Exactly two purchases: 100 for the first and 150 for the second, which leaves 0.
    Game::User().Coins.SetValue(250);
    Run("click Bottom/SkinButton\nframes 1");
    ShopScreen* shop = ShopScreen::Instance();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->CurrentPage(), 0);
    EXPECT_EQ(shop->CurrentBuyCost(), 100);
    const json before = Unlocked();
    Run("click Buy100Button");
    // A second tap that slips past the mask does not buy again.
    shop->OnClick100Buy();
    json d = Dump();
    EXPECT_TRUE(d["shop"]["roulette"]);
    // 250 less one price of 100; a second purchase would have left less.
    EXPECT_EQ(d["coins"], 150);
    Run("wait 8");
    d = Dump();
    EXPECT_FALSE(d["shop"]["roulette"]);
    const json after = d["skins"]["unlocked"];
    ASSERT_EQ(after.size(), before.size() + 1);
    // Stays 0 if no new id turns up, which the check for more than 1 below catches.
    int won = 0;
    for (const auto& id : after)
        if (!Has(before, std::to_string(id.get<int>())) &&
            std::find(before.begin(), before.end(), id) == before.end())
            won = id;
    EXPECT_GT(won, 1);
    EXPECT_LE(won, 9) << "a car of the first page";
    EXPECT_EQ(d["skins"]["current"], won);
    EXPECT_TRUE(Has(d["sounds"], "car_reward_get"));
    EXPECT_EQ(std::count(d["sounds"].begin(), d["sounds"].end(), "skin_unlock_select"), 13);
    EXPECT_EQ(shop->CurrentBuyCost(), 150);
    EXPECT_EQ(d["store"]["Page1BuyCount"], 1);

    // 150 coins buy the next at exactly its price; the button then waits for 200.
    EXPECT_TRUE(Has(d["ui"], "Buy100Button"));
    Run("click Buy100Button\nwait 8");
    d = Dump();
    EXPECT_EQ(d["coins"], 0);
    EXPECT_FALSE(Has(d["ui"], "Buy100Button")) << "not interactable below its price";

    Run("restart\nframes 1");
    d = Dump();
    // Both purchases were kept, not just the one in use.
    EXPECT_EQ(d["skins"]["unlocked"].size(), before.size() + 2);
    EXPECT_EQ(d["coins"], 0);
}

// The roulette gives the car away only when it lands: until the won car is shown as the one in
// use, with no cell lit any more, nothing celebrates; then the car's own moment comes.
TEST_F(EconomyTest, TheRoulettesCarIsCelebratedWhenItLandsAndNotBefore) {
    Game::User().Coins.SetValue(100);
    const json before = Unlocked();
    Run("click Bottom/SkinButton\nframes 1\nclick Buy100Button");
    ShopScreen* shop = ShopScreen::Instance();
    GrantCelebration* moment = GrantCelebration::Instance();
    ASSERT_TRUE(shop && moment);
    ASSERT_TRUE(shop->IsRouletteRunning());
    const std::vector<CarSkinItemUI*>& cells = shop->PageItems(0);
    CarSkinItemUI* won = nullptr;
    for (CarSkinItemUI* cell : cells)
        if (cell->Data->IsUnlock &&
            std::find(before.begin(), before.end(), cell->Data->SkinId) == before.end())
            won = cell;
    ASSERT_TRUE(won) << "the car is won and kept as the roulette starts";
    int lit = 0, frames = 0;
    for (; shop->IsRouletteRunning() && frames < 1200; ++frames) {
        const bool turning =
            std::any_of(cells.begin(), cells.end(), [](auto* c) { return c->IsRandoming(); });
        lit += turning ? 1 : 0;
        const bool landed = !turning && won->IsSelected();
        ASSERT_EQ(moment->IsShowing(), landed) << "frame " << frames << " of the roulette";
        Run("frames 1");
    }
    EXPECT_GT(lit, 0) << "the roulette turned";
    EXPECT_FALSE(shop->IsRouletteRunning());
    ASSERT_TRUE(moment->IsShowing()) << "the car is celebrated when the roulette lands";
    EXPECT_EQ(moment->Title->PlainText(), GrantCelebration::kNewCar);
    EXPECT_EQ(moment->Picture->GetSprite(), won->Data->GetIconprite());
    EXPECT_TRUE(moment->PictureFrame->ActiveSelf());
}

// A quit while the roulette turns (routine on a phone sent to the background) keeps the car the
// coins paid for: the roulette shows a result already stored.
TEST_F(EconomyTest, APurchaseQuitMidRouletteKeepsTheCarWithTheSpend) {
    Run("store-int Coins 1000\nrestart\nlevel 4\nclick SkinButton\nwait 0.5");
    const json before = Unlocked();
    Run("click Buy100Button\nwait 0.5");
    ASSERT_TRUE(Dump()["shop"]["roulette"]);
    Run("flush\nrestart\nframes 1");
    const json d = Dump();
    EXPECT_EQ(d["coins"], 900);
    EXPECT_EQ(d["store"]["Page1BuyCount"], 1);
    ASSERT_EQ(d["skins"]["unlocked"].size(), before.size() + 1) << d["skins"];
}

// The reward a watched video pays for is kept the moment the video ends, before the screen shows
// it: a quit in the next frame keeps it, and the next start does not offer it again.
TEST_F(EconomyTest, AVideosRewardIsKeptTheMomentTheVideoEnds) {
    const int coinLevel = LevelWhere(1, [](const StageInfo& r) { return r.DoubleReward && r.Parking == 0; });
    const int point = Game::LevelManager().GetStageInfo(coinLevel).Point;
    WinLevel(coinLevel);
    Run("click BtnGet\nframes 3\nrestart\nframes 1");
    json d = Dump();
    EXPECT_EQ(d["coins"], 5 * point);
    EXPECT_EQ(d["level"], coinLevel + 1);

    WinLevel(5);
    ASSERT_EQ(Dump()["reward"], "SkinReward");
    const int offered = SkinReward::Instance()->SkinId();
    Run("click UseButton\nframes 3\nrestart\nframes 1");
    d = Dump();
    EXPECT_TRUE(Has(d["skins"]["unlocked"], std::to_string(offered)) ||
                std::find(d["skins"]["unlocked"].begin(), d["skins"]["unlocked"].end(), offered) !=
                    d["skins"]["unlocked"].end())
        << d["skins"];
    EXPECT_EQ(d["skins"]["current"], offered);
    EXPECT_EQ(d["store"]["LastSkinRewardLevel"], 6) << "kept with the car";
}

// Stored counts that the game adds to stop at the largest number rather than wrapping negative.
TEST_F(EconomyTest, CountsAndCoinsAreHeldAtTheirLimit) {
    Run("store-int Page1BuyCount 2147483647\nstore-int Coins 2147483647\nrestart\nframes 1");
    Run("click SkinButton\nwait 0.5\nclick Buy100Button\nwait 8");
    json d = Dump();
    EXPECT_EQ(d["store"]["Page1BuyCount"], INT32_MAX);
    EXPECT_EQ(d["coins"], INT32_MAX - 500) << "the ninth price for every purchase after it";

    Run("click CloseButton\nframes 2");
    Game::User().Coins.SetValue(INT32_MAX - 1);
    WinLevel(LevelWhere(6, [](const StageInfo& r) { return r.DoubleReward && r.Parking == 0; }));
    Run("click BtnGet\nwait 3");
    EXPECT_EQ(Dump()["coins"], INT32_MAX);
}

TEST_F(EconomyTest, PricesRiseWithEachPagesOwnCountAndStopAtTheNinth) {
    Run("click Bottom/SkinButton\nframes 1");
    ShopScreen* shop = ShopScreen::Instance();
    ASSERT_TRUE(shop);
    // The first page costs 100 plus 50 for each car bought, the second 1000 plus 100. The count is
    // held between 0 and 8, so 40 gives 100 + 8 * 50 = 500, 9 on the second page gives 1800, and
    // -3 counts as 0.
    struct Case {
        int page, count, price;
    } cases[] = {{0, 0, 100},  {0, 1, 150},  {0, 8, 500},  {0, 40, 500},
                 {0, -3, 100}, {1, 0, 1000}, {1, 5, 1500}, {1, 9, 1800}};
    // Only the counter of the page under test is written. The first page's counter still holds -3
    // during the second page's cases, which shows that the prices do not mix.
    for (const Case& c : cases) {
        (c.page == 0 ? shop->Page1BuyCount : shop->Page2BuyCount).SetValue(c.count);
        EXPECT_EQ(shop->PriceOf(c.page), c.price) << c.page << " " << c.count;
    }
}

} // namespace
} // namespace bp::testing
