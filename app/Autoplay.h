#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine::ui {
class Widget;
}
class LevelRuntime;

// Plays the game as a player would, only through the input source: taps on the buttons the screens
// show, a touch on the 3D view to start a race, and drags that steer the host toward a clear lane
// ahead. Each mode has its own small driver over the shared hands below; one line per finished
// level, boss fight, one-life stage or board throw goes to the report callback.
class Autoplay {
public:
    enum class Mode { Normal, Boss, OneLife, Board };
    struct Options {
        int levels = 3;  // levels, fights, stages or throws that end the run
        bool watchAds = false;
        Mode mode = Mode::Normal;
    };
    // What one finished piece of play was; `Text` is what gets printed.
    struct Line {
        Mode mode = Mode::Normal;
        int levelId = 0;  // the level row raced
        bool won = false;
        int rank = 0;
        float raceTime = 0;
        int kills = 0;
        int coins = 0;
        int diamonds = 0;
        int passCount = 0;  // normal: the save's level counter afterwards
        int boss = 0;       // boss: the boss row fought
        int progress = 0;   // boss: the group's saved boss index afterwards; one-life: stages cleared
        int stage = 0;      // one-life: the stage of the pass, from 1
        int number = 0;     // board: the throw's number in this run, from 1
        int rolled = 0;     // board: cells hopped
        int cell = 0;       // board: the cell the robot stands on afterwards
        std::string event;  // board: what the cell landed on did
        int dice = 0;       // board: dice spent and bought
        int candy = 0;
        std::string Text() const;
    };

    Autoplay(Options options, std::function<void(const Line&)> report);
    ~Autoplay();

    // Looks at the screen after a frame and feeds the next frame's input.
    void Step();
    // The asked pieces are finished, or the run cannot go on.
    bool Done() const { return finished >= options.levels || !stuck.empty(); }
    int Finished() const { return finished; }
    // Why the run cannot go on as asked, in one sentence; empty while it can.
    const std::string& Stuck() const { return stuck; }
    // Normal levels passed on the way to a mode that opens after them.
    int Detours() const { return detours; }
    // What held a run back that ran out of frames, for its failure sentence; empty when nothing did.
    std::string HeldBack() const;

    // The lateral target a computer driver would pick for a car at `pos` with lateral target
    // `current`: a lane clear of obstacles and cars for `lookAhead` metres, nearest to where it aims,
    // drifting back toward the centre line when nothing is in the way.
    static float ChooseLane(const engine::Vector3& pos, float current, float lookAhead);
    // A point of the 3D view that no interface object covers, in input coordinates; false when the
    // interface covers every point tried.
    static bool FreeViewPoint(engine::Vector2& out);

    Mode GetMode() const { return options.mode; }
    static std::optional<Mode> ModeNamed(std::string_view name);
    static const char* ModeName(Mode mode);
    // What a mode's lines count: "levels", "fights", "stages" or "throws".
    static const char* UnitsOf(Mode mode);

private:
    class Driver;
    class RaceDriver;
    class NormalDriver;
    class BossDriver;
    class OneLifeDriver;
    class BoardDriver;

    // Taps the middle of a shown widget; false when it is not there to tap.
    bool Tap(const engine::ui::Widget* widget);
    // Taps a named child of an open window.
    bool TapChild(const std::string& window, const char* name);
    // A tutorial finger over a button: follow it, as a new player does.
    bool FollowGuide();
    // A lobby popup or offer: close it as a player would; an offer that cannot be declined is
    // taken; back is pressed when neither button shows.
    void ClosePopup(const std::string& top);
    // A finger put down on the 3D view where no interface object covers it.
    bool TouchView();
    void LiftFinger();
    // Moves the held finger so the host heads for a clear lane.
    void Steer(LevelRuntime& runtime);
    void Settle(int frames) { waitFrames = frames; }
    void Report(Line line);
    void Stop(std::string why) { stuck = std::move(why); }
    std::unique_ptr<Driver> MakeDriver(Mode mode);

    Options options;
    std::function<void(const Line&)> report;
    std::unique_ptr<Driver> driver;
    int finished = 0;
    int detours = 0;
    std::string stuck;
    int waitFrames = 0;  // frames to let a tap or a screen change settle
    bool fingerDown = false;
    engine::Vector2 finger{0, 0};
};
