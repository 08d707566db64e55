#pragma once

#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace engine::ui {
class Widget;
}
class LevelRuntime;

// Plays the normal levels as a player would, only through the input source: taps on the buttons
// the screens show, a touch on the 3D view to start, and drags that steer the host toward a clear
// lane ahead. One line per finished level goes to the report callback.
class Autoplay {
public:
    struct Options {
        int levels = 3;
        bool watchAds = false;
    };
    // What one finished level was; `line` is what gets printed.
    struct LevelLine {
        int levelId = 0;
        bool won = false;
        int rank = 0;
        float raceTime = 0;
        int kills = 0;
        int coins = 0;
        int diamonds = 0;
        int passCount = 0;  // the save's level counter afterwards
        std::string Text() const;
    };

    Autoplay(Options options, std::function<void(const LevelLine&)> report);

    // Looks at the screen after a frame and feeds the next frame's input.
    void Step();
    bool Done() const { return finished >= options.levels; }
    int Finished() const { return finished; }

    // The lateral target a computer driver would pick for a car at `pos` with lateral target
    // `current`: a lane clear of obstacles and cars for `lookAhead` metres, nearest to where it aims,
    // drifting back toward the centre line when nothing is in the way.
    static float ChooseLane(const engine::Vector3& pos, float current, float lookAhead);

private:
    enum class Phase { Lobby, Racing, Result, Failed };

    void InLobby(const std::string& top);
    void Racing(LevelRuntime& runtime);
    void OnResult();
    void OnFailed();
    void Finish(bool won);
    // Taps the middle of a shown widget; false when it is not there to tap.
    bool Tap(const engine::ui::Widget* widget);
    // A point of the 3D view that no interface object covers, in input coordinates.
    bool FreeViewPoint(engine::Vector2& out) const;
    void LiftFinger();
    void StartRecord(const LevelRuntime& runtime);

    Options options;
    std::function<void(const LevelLine&)> report;
    Phase phase = Phase::Lobby;
    int finished = 0;
    int waitFrames = 0;  // frames to let a tap or a screen change settle
    bool fingerDown = false;
    engine::Vector2 finger{0, 0};
    LevelLine current;
    int coinsAtStart = 0;
    int diamondsAtStart = 0;
    int rebirthsSeen = 0;
    bool videoAsked = false;
};
