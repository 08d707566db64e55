#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game_support/FingerTap.h"

namespace testing_support {

// Plays a booted game at random for a bounded number of steps from a seed: taps on the shown
// controls a finger can reach, taps and drags on the 3D view, the back key and waiting, while the
// test channel answers videos at once, late, failed or skipped. After every step it checks what a
// player must never meet; the first broken check ends the run with the seed and the last steps.
class RandomPlayer {
public:
    // An error line the game writes by design (a pattern the whole line matches), and why it is
    // no fault.
    struct KnownError {
        std::string pattern;
        std::string reason;
    };
    // Runs the game for a number of frames of the fixture's fixed frame time.
    using RunFrames = std::function<void(int frames)>;
    // A mode the run keeps coming back to: the logic scene it plays in, how it is entered and when
    // a player could enter it (the lobby on the page with the mode's button, nothing over it). Out
    // of the mode and able to enter it, going back is one of the steps, so a run spends most of its
    // steps in its mode and not in the menus. Its way out (the end of a control's path,
    // "BossMainWindow/backBtn") is pressed less often than the other controls, as by a player who came to
    // play the mode.
    struct Mode {
        std::string scene;
        std::function<void()> enter;
        std::function<bool()> canEnter;
        std::vector<std::string> exits;
    };

    RandomPlayer(std::uint64_t seed, const engine::LogCapture& log, RunFrames runFrames,
                 std::vector<KnownError> knownErrors, FingerTap::PassOn passOn = {});

    void SetMode(Mode value) { mode = std::move(value); }
    // Plays up to `steps` steps; false at the first broken check (Report tells which).
    bool Play(int steps);
    // The seed, the broken check and the last steps, for repeating the run.
    std::string Report() const;
    int StepsDone() const { return stepsDone; }
    // Steps that ended in the mode's scene (all of them when no mode is set).
    int StepsInMode() const { return stepsInMode; }
    // How many steps of each kind ran: taps on controls, view taps, view drags, back keys, waits,
    // returns to the mode.
    const std::vector<int>& KindCounts() const { return kindCounts; }

    // The seed from GAME_RANDOM_SEED, or `fallback`; the step count from GAME_RANDOM_STEPS, or
    // `fallback`. Values that do not read as numbers give the fallback with a log line.
    static std::uint64_t SeedFromEnvironment(std::uint64_t fallback);
    static int StepsFromEnvironment(int fallback);

private:
    enum Kind { TapControl, TapView, DragView, BackKey, Wait, BackToMode, KindCount };

    std::string Step();
    bool InMode() const;
    bool CanGoBackToMode() const;
    bool IsExit(const std::string& path) const;
    void AnswerVideosAtRandom();
    // Empty when every check holds; otherwise the broken one.
    std::string Check();
    std::string CheckLog();
    std::string CheckCounts();
    std::string CheckProgress();
    static std::string CheckWindows();
    void Remember(const std::string& step);

    std::uint64_t seed;
    std::mt19937_64 random;
    const engine::LogCapture& log;
    RunFrames runFrames;
    std::vector<KnownError> knownErrors;
    FingerTap::PassOn passOn;
    std::size_t logSeen = 0;
    std::map<std::string, int> progress;  // the last seen level counter, boss indexes and pass count
    std::deque<std::string> lastSteps;
    std::string broken;
    Mode mode;
    int stepsDone = 0;
    int stepsInMode = 0;
    std::vector<int> kindCounts = std::vector<int>(KindCount, 0);
};

}  // namespace testing_support
