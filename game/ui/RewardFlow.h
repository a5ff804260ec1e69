#pragma once
// Between a won level's success screen and the next level: at most one reward offer. A car on
// every fifth won level while a car is still locked; else the next parking picture when the
// level's row has one and not all four are earned; else coins when the row doubles its reward.

namespace bp {

struct StageInfo;

class RewardFlow {
public:
    enum class Offer { None, Skin, Parking, Coins };

    // Which offer follows the won level, by the rules above (pure: reads the catalogue).
    static Offer Choose(int wonLevel, const StageInfo& row);
    // Opens the offer's screen; false when there is none (the caller goes on to the next level).
    static bool OfferAfterWin(int wonLevel);
};

} // namespace bp
