/*
 * Keeps one lazily opened store for the whole process, together with the path and file layer it
 * opens with. Both settings are read only when Store() finds no open store, so a change made while
 * one is open waits until Close() or a reset has dropped it.
 */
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
    std::string fileLayer;
    std::unique_ptr<PrefsStore> store;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// A reset drops the store and both settings, so the next use opens the default path through the
// default layer unless they are set anew.
[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] {
    State().store.reset();
    State().pathSetting.clear();
    State().fileLayer.clear();
});

}  // namespace

void Prefs::SetStorePath(std::string path) {
    State().pathSetting = std::move(path);
}

void Prefs::SetStoreFileLayer(std::string name) {
    State().fileLayer = std::move(name);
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
    if (!s.store) {
        PrefsOptions options;
        options.path = StorePath();
        options.fileLayer = s.fileLayer;
        s.store = std::make_unique<PrefsStore>(std::move(options));
    }
    return *s.store;
}

}  // namespace engine
