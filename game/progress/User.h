#pragma once
// The player record: the player's stored attributes and the level reached, all written through to
// the settings store on every change.

#include "framework/attributes/BoolAttrValue.h"
#include "framework/attributes/IntAttrValue.h"
#include "framework/attributes/StringAttrValue.h"

#include <cstdint>

namespace bp {

class User {
public:
    IntAttrValue Keys;
    IntAttrValue Coins;
    IntAttrValue Points;
    IntAttrValue SkinRewardToPlayed;
    IntAttrValue ChestSkinPassed;
    StringAttrValue Name;
    IntAttrValue PlayCount;
    BoolAttrValue IsNoAds;
    BoolAttrValue IsNeedTutorials;
    BoolAttrValue VibratorEnable;
    BoolAttrValue SoundEnable;
    IntAttrValue Score;
    IntAttrValue BestScore;
    IntAttrValue LastSkinRewardLevel;

private:
    int32_t levelNum = 0;

public:
    // Levels entered into play since the record was created; not stored.
    int32_t CurrentPlayCount = 0;

    // Loads every value at once, so the record is usable without a call to Init.
    // The haptics read the vibration switch of the live record.
    User();
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // Loads every value from the store and writes it back; a second call leaves the same values.
    void Init();

    // 1-based; changing it writes the store and notifies nobody.
    int32_t LevelNum() const { return levelNum; }
    void SetLevelNum(int32_t value);
    // On to the next level; the last level number there is stays the last, since one more would
    // wrap below the first level and the next start would begin the game again.
    void AdvanceLevel();
};

} // namespace bp
