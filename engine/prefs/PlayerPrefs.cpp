#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct PlayerPrefsState {
    // Touching the log first makes it outlive this state, so closing the store at exit may still log.
    PlayerPrefsState() { Log::Debug("prefs: process-wide store ready"); }

    std::string pathSetting;
    std::unique_ptr<PrefsStore> store;
};

PlayerPrefsState& State() {
    static PlayerPrefsState state;
    return state;
}

}  // namespace

void PlayerPrefs::SetStorePath(std::string path) {
    State().pathSetting = std::move(path);
}

std::string PlayerPrefs::StorePath() {
    const PlayerPrefsState& s = State();
    return s.pathSetting.empty() ? Application::PersistentDataPath() + "/prefs.sqlite3" : s.pathSetting;
}

void PlayerPrefs::Close() {
    State().store.reset();
}

PrefsStore& PlayerPrefs::Store() {
    PlayerPrefsState& s = State();
    if (!s.store) s.store = std::make_unique<PrefsStore>(StorePath());
    return *s.store;
}

}  // namespace engine
