#include "engine/prefs/Prefs.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct PrefsState {
    // Touching the log first makes it outlive this state, so closing the store at exit may still log.
    PrefsState() { Log::Debug("prefs: process-wide store ready"); }

    std::string pathSetting;
    std::unique_ptr<PrefsStore> store;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] {
    State().store.reset();
    State().pathSetting.clear();
});

}  // namespace

void Prefs::SetStorePath(std::string path) {
    State().pathSetting = std::move(path);
}

std::string Prefs::StorePath() {
    const PrefsState& s = State();
    return s.pathSetting.empty() ? Application::SaveFolder() + "/prefs.sqlite3" : s.pathSetting;
}

void Prefs::Close() {
    State().store.reset();
}

PrefsStore& Prefs::Store() {
    PrefsState& s = State();
    if (!s.store) s.store = std::make_unique<PrefsStore>(StorePath());
    return *s.store;
}

}  // namespace engine
