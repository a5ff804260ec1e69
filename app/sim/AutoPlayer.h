#pragma once
// A player that plays by itself, for measured runs, demonstrations and long soaks: every 0.6 s it
// makes one move. On the board it taps the next button, so blocks move, trails and effects draw
// and shadows are redrawn, as in real play. Playing the whole game, it also goes on through every
// screen as a player would: the next level, continue, the ads closed, reward offers taken or
// declined at random, the shop opened and a car bought when the coins allow, a pause and a lost
// focus now and then. It only queues touches; the game handles them on its next frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace bp::app {

class AutoPlayer {
public:
    static constexpr double kFirstTap = 0.5; // seconds into the run
    static constexpr double kInterval = 0.6;

    enum class Reach {
        Board,     // taps the board's buttons only (measured runs, pictures)
        WholeGame, // every screen, with random choices
    };
    // What the player did that a soak wants to know, as it happens.
    enum class Event { LevelStarted, PurchaseStarted, PurchaseShown, VideoStarted, VideoWatched };

    explicit AutoPlayer(Reach reach = Reach::Board, uint32_t seed = std::random_device{}());

    // Called once a frame before the game's frame, with the seconds since the run began.
    void Frame(double now);
    int Taps() const { return m_taps; }
    int LevelsStarted() const { return m_levels; }
    int Purchases() const { return m_purchases; }

    std::function<void(Event, std::string_view detail)> OnEvent;

private:
    void Watch();
    void Move();
    bool CloseOrWaitForTheAd();
    bool TapAScreenButton();
    void TapTheBoard();
    void Tell(Event event, std::string_view detail);

    Reach m_reach;
    std::mt19937 m_random;
    double m_next = kFirstTap;
    size_t m_index = 0;
    int m_taps = 0;
    int m_levels = 0;
    int m_purchases = 0;
    int m_watchedLevel = 0;
    double m_now = 0, m_levelSince = 0; // seconds into the run; when the level in play began
    bool m_rouletteSeen = false;
    bool m_videoSeen = false;
    bool m_focusLost = false;
};

} // namespace bp::app
