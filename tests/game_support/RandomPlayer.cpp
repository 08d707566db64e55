/*
 * Plays the running game with random input and checks after each step that it has kept a few basic
 * rules. A step chooses among tapping a reachable control, touching the 3D view, the back key,
 * waiting and going back to a set mode; how videos answer is drawn just before it. All choices
 * come from one generator started with the seed, so adding, dropping or reordering a draw changes
 * what a seed plays. The log position and the last progress values are carried from check to
 * check, and the latest steps are kept for the report.
 */
#include "tests/game_support/RandomPlayer.h"

#include <charconv>
#include <cstdlib>
#include <regex>
#include <string_view>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/Widget.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"

namespace testing_support {
namespace {

// From the 31st step on, the oldest line is dropped for each new one.
constexpr std::size_t kStepsKept = 30;

// The pressable objects under `w` that a finger at their middle reaches, in tree order.
void CollectReachable(const engine::ui::Widget* w, const FingerTap::PassOn& passOn,
                      std::vector<const engine::ui::Widget*>& out) {
    // A parent that is hidden or takes no touches rules out all it contains. The null test also
    // covers a loader without a component, which is passed on below unchecked.
    if (!w || w->IsDisposed() || !w->IsShownByPages() || !w->IsActive() || !w->IsTouchable()) return;
    if (FingerTap::IsControl(w) && FingerTap::Finding(w, passOn).empty()) out.push_back(w);
    if (const auto* panel = dynamic_cast<const engine::ui::Panel*>(w))
        for (int i = 0; i < panel->NumChildren(); ++i) CollectReachable(panel->GetChildAt(i), passOn, out);
    if (const auto* loader = dynamic_cast<const engine::ui::Loader*>(w))
        CollectReachable(loader->GetComponent(), passOn, out);
}

// The input source counts from the bottom-left, the stage from the top-left.
engine::Vector2 ToInput(engine::Vector2 stage) {
    // On a screen 1334 high, stage y 100 becomes input y 1234.
    return {stage.x, engine::ui::Stage::ScreenHeight() - stage.y};
}

const char* AnswerName(TolvoTestSdk::VideoSettings::Answer answer) {
    switch (answer) {
        case TolvoTestSdk::VideoSettings::Answer::AtOnce:
            return "at once";
        case TolvoTestSdk::VideoSettings::Answer::AfterFrames:
            return "late";
        case TolvoTestSdk::VideoSettings::Answer::Failed:
            return "failed";
        case TolvoTestSdk::VideoSettings::Answer::Skipped:
            return "skipped";
    }
    return "?";
}

// The text must be a number from end to end: "12x", "-3" or a value too large for T gives a
// warning and the fallback, while an unset or empty variable gives the fallback silently.
template <class T>
T FromEnvironment(const char* name, T fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    T value{};
    const std::string_view s(text);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end pointer has to be compared because from_chars succeeds on the leading digits of
    // "12x" and just stops at the x.
    if (error != std::errc() || end != s.data() + s.size() || value < 0) {
        engine::Log::Warning(
            fmt::format("random player: {}='{}' is no count; {} is used", name, s, fallback));
        return fallback;
    }
    return value;
}

}  // namespace

// The log position starts at the present end of the log, so errors logged before the player
// existed are not held against it.
RandomPlayer::RandomPlayer(std::uint64_t seed, const engine::LogCapture& log, RunFrames runFrames,
                           std::vector<KnownError> knownErrors, FingerTap::PassOn passOn)
    : seed(seed),
      random(seed),
      log(log),
      runFrames(std::move(runFrames)),
      knownErrors(std::move(knownErrors)),
      passOn(std::move(passOn)),
      logSeen(log.Records().size()) {
    CheckProgress();  // takes the starting values
}

std::uint64_t RandomPlayer::SeedFromEnvironment(std::uint64_t fallback) {
    return FromEnvironment<std::uint64_t>("GAME_RANDOM_SEED", fallback);
}

// Zero is accepted and makes a run without steps, which Play counts as a success.
int RandomPlayer::StepsFromEnvironment(int fallback) {
    return FromEnvironment<int>("GAME_RANDOM_STEPS", fallback);
}

// Ends at the first broken rule and returns false, with the reason left for Report. Step counts
// and remembered steps go on over several calls; only the reason is cleared.
bool RandomPlayer::Play(int steps) {
    broken.clear();
    for (int i = 0; i < steps; ++i) {
        // Must come before Step, whose description names the answer now in force.
        AnswerVideosAtRandom();
        Remember(Step());
        ++stepsDone;
        // Counted by the scene in which the step ended, not the one in which it began.
        stepsInMode += InMode() ? 1 : 0;
        broken = Check();
        if (!broken.empty()) return false;
    }
    return true;
}

void RandomPlayer::Remember(const std::string& step) {
    // The counter goes up after this call, so one is added to number the first step 1.
    lastSteps.push_back(fmt::format("{}: {}", stepsDone + 1, step));
    if (lastSteps.size() > kStepsKept) lastSteps.pop_front();
}

// Without a set scene every place counts as in the mode; with one set, having no current scene
// counts as outside.
bool RandomPlayer::InMode() const {
    const LogicSceneBase* scene = LogicSceneManager::Singleton().GetCurScene();
    return mode.scene.empty() || (scene && scene->sceneName == mode.scene);
}

// Step calls mode.enter without a test of its own and relies on this one. A missing canEnter means
// that entering is allowed.
bool RandomPlayer::CanGoBackToMode() const {
    return mode.enter && !InMode() && (!mode.canEnter || mode.canEnter());
}

bool RandomPlayer::IsExit(const std::string& path) const {
    if (mode.scene.empty() || !InMode()) return false;
    // Exits are matched by the end of the path, so "okBtn" fits "Dialog/okBtn". The length test
    // must come first: for a shorter path the subtraction would wrap around and compare would
    // throw.
    for (const std::string& exit : mode.exits)
        if (path.size() >= exit.size() && path.compare(path.size() - exit.size(), exit.size(), exit) == 0)
            return true;
    return false;
}

std::string RandomPlayer::Report() const {
    std::string text =
        fmt::format("random player seed {} (repeat with GAME_RANDOM_SEED={}), {} steps done, {} in {}", seed,
                    seed, stepsDone, stepsInMode, mode.scene.empty() ? "no set mode" : mode.scene);
    if (!broken.empty()) text += "\nbroken after the last step: " + broken;
    text += "\nlast steps:";
    for (const std::string& step : lastSteps) text += "\n  " + step;
    return text;
}

void RandomPlayer::AnswerVideosAtRandom() {
    using Answer = TolvoTestSdk::VideoSettings::Answer;
    // The range 0 to 3 has to agree with the values of Answer, as the number is cast without a
    // check.
    const Answer answer = static_cast<Answer>(std::uniform_int_distribution<int>(0, 3)(random));
    // The second number is drawn whatever the answer is, so this function makes the same draws in
    // every step.
    TolvoTestSdk::Video() = {answer, std::uniform_int_distribution<int>(1, 90)(random)};
}

std::string RandomPlayer::Step() {
    const std::string video = std::string("videos ") + AnswerName(TolvoTestSdk::Video().answer);
    std::vector<const engine::ui::Widget*> controls;
    CollectReachable(UIManager::Singleton().GetUIRoot(), passOn, controls);
    // Controls are what a player mostly does; the rest keeps the run from only walking menus.
    std::discrete_distribution<int> pick(
        {controls.empty() ? 0.0 : 6.0, 1.5, 1.0, 0.7, 1.0, CanGoBackToMode() ? 20.0 : 0.0});
    // The index drawn is cast to Kind, so the weights must stand in the order of the enum. With
    // controls and no way back they add up to 10.2, which makes a control tap about 59 percent;
    // when going back is possible, it takes 20 of 30.2. The zero weight without controls keeps
    // TapControl from choosing out of an empty list.
    const Kind kind = static_cast<Kind>(pick(random));
    ++kindCounts[kind];
    engine::InputSource& input = engine::Input::Source();
    switch (kind) {
        case TapControl: {
            std::vector<double> weights;
            // Exits stay possible but rare, so the run remains in the mode for longer: one exit
            // beside two other controls is chosen with 0.15 of 2.15, about 7 percent.
            for (const auto* c : controls) weights.push_back(IsExit(FingerTap::PathOf(c)) ? 0.15 : 1.0);
            const auto* control = controls[static_cast<std::size_t>(
                std::discrete_distribution<int>(weights.begin(), weights.end())(random))];
            // Window and path are read before the press, because the tap may close the window and
            // destroy the control.
            const std::string window = UIManager::GetWindowNameByChild(control);
            const std::string path = FingerTap::PathOf(control);
            FingerTap::Press(control, passOn);
            runFrames(3);
            return fmt::format("tap {} ({}; {})", path, window.empty() ? "no window" : window, video);
        }
        case TapView:
        case DragView: {
            engine::Vector2 at{0, 0};
            // A covered view still runs a frame, so the game moves on even if this is drawn many
            // times in a row.
            if (!Autoplay::FreeViewPoint(at)) {
                runFrames(1);
                return "3D view covered, waited a frame";
            }
            input.TouchBegin(0, at);
            runFrames(2);
            if (kind == TapView) {
                input.TouchEnd(0, at);
                runFrames(3);
                return fmt::format("tap the 3D view at ({}, {}) ({})", at.x, at.y, video);
            }
            const float w = engine::ui::Stage::ScreenWidth(), h = engine::ui::Stage::ScreenHeight();
            // The target is drawn in stage coordinates and turned into input ones, as the start
            // point is used for input directly. The braces fix the order of the draws, x before y,
            // which a repeatable seed needs.
            const engine::Vector2 to = ToInput({std::uniform_real_distribution<float>(0, w)(random),
                                                std::uniform_real_distribution<float>(0, h)(random)});
            const int moves = std::uniform_int_distribution<int>(2, 30)(random);
            // Counting from 1 to moves makes the last t exactly 1, so the finger is already at the
            // target when it lifts. With 4 moves it goes 0.25, 0.5, 0.75, 1.
            for (int m = 1; m <= moves; ++m) {
                const float t = static_cast<float>(m) / static_cast<float>(moves);
                input.TouchMove(0, {at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t});
                runFrames(1);
            }
            input.TouchEnd(0, to);
            runFrames(3);
            return fmt::format("drag the 3D view from ({}, {}) to ({}, {}) in {} frames ({})", at.x, at.y,
                               to.x, to.y, moves, video);
        }
        case BackKey:
            // Press and release both come before the next frame runs.
            input.KeyDown(static_cast<int>(engine::KeyCode::Escape));
            input.KeyUp(static_cast<int>(engine::KeyCode::Escape));
            runFrames(3);
            return fmt::format("back key on {} ({})", UIManager::Singleton().GetTopWindow(), video);
        case BackToMode:
            // Set for certain here, since this kind has weight zero unless CanGoBackToMode holds.
            mode.enter();
            runFrames(10);
            return fmt::format("back to {} from the lobby ({})", mode.scene, video);
        case Wait:
        case KindCount:
            break;
    }
    const int frames = std::uniform_int_distribution<int>(1, 180)(random);
    runFrames(frames);
    return fmt::format("wait {} frames ({})", frames, video);
}

// The list runs all four checks before the loop looks at any result, so the log position and
// progress values move on even when an earlier check fails. The first finding in this order is the
// one returned.
std::string RandomPlayer::Check() {
    for (const std::string& found : {CheckLog(), CheckCounts(), CheckProgress(), CheckWindows()})
        if (!found.empty()) return found;
    return {};
}

std::string RandomPlayer::CheckLog() {
    const auto& records = log.Records();
    std::string found;
    for (; logSeen < records.size(); ++logSeen) {
        const engine::LogRecord& record = records[logSeen];
        // After the first finding the loop still runs to the end of the log, so later lines of the
        // same step are passed over and not reported at the next check.
        if (record.level != engine::LogLevel::Error || !found.empty()) continue;
        bool known = false;
        for (const KnownError& k : knownErrors)
            known = known || std::regex_match(record.text, std::regex(k.pattern));
        if (!known) found = "error log line: " + record.text;
    }
    return found;
}

std::string RandomPlayer::CheckCounts() {
    for (const auto* item : ConfigsManager::Instance().itemSet.getList())
        if (const int count = Archive::GetItemCount(item->id()); count < 0)
            return fmt::format("item {} count is negative: {}", item->id(), count);
    return {};
}

std::string RandomPlayer::CheckProgress() {
    // Each boss group keeps its own index, so a change of group is no step back.
    const std::vector<std::pair<std::string, int>> now{
        {"level counter", Archive::TotalPassLevelCount()},
        {fmt::format("boss index of group {}", Archive::GetSelectBoss()), Archive::GetBossLevel()},
        {"boss pass count", Archive::GetBossTotalPassCount()}};
    std::string found;
    // A name not seen before is just recorded, which is how the constructor's call takes the
    // starting values. A level counter going from 5 to 4 is reported.
    for (const auto& [name, value] : now) {
        const auto seen = progress.find(name);
        if (seen != progress.end() && value < seen->second && found.empty())
            found = fmt::format("{} went back from {} to {}", name, seen->second, value);
        // Stored even when it went down, so one step back is reported once and later values are
        // compared with the lower one.
        progress[name] = value;
    }
    return found;
}

std::string RandomPlayer::CheckWindows() {
    // A destroyed window reads as none through its handle, so "open" means held and not closed.
    const UIManager& ui = UIManager::Singleton();
    for (const auto& info : ui.GetWindowInfos()) {
        const BaseWindow* window = info->ins.Get();
        if (!window || window->IsClose()) continue;
        // Tested before the stage, so a destroyed window is reported as destroyed and not as
        // missing from the stage.
        if (window->IsDisposed()) return "window " + info->scptName + " is held open but destroyed";
        if (window->IsShow() && !window->IsOnStage())
            return "window " + info->scptName + " is open and shown but not on the stage";
    }
    const std::string top = ui.GetTopWindow();
    // No top window at all is a valid state; a top window that is named must also be open.
    if (top.empty()) return {};
    if (!ui.IsOpen(top)) return "top window " + top + " is not open";
    return {};
}

}  // namespace testing_support
