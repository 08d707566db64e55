#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ProcessState.h"

// The "launch" scene's component: finishes start-up, enters the main menu, runs the once-a-second
// tick, drives input and the window manager late in each frame and relays application notices.
class Launch final : public engine::Behaviour {
public:
    using BoolAction = std::function<void(bool)>;
    using Action = std::function<void()>;

    static constexpr int ClickSoundId = 1008;
    static constexpr int SnapshotTick = 30;
    static constexpr int OfflineMinMinutes = 5;

    static Launch* Singleton() { return instance; }

    void CheckOffline();

    // Handlers join or leave a relay by an id.
    int RegisterApplicationPauseAct(BoolAction a) { return Add(pauseActs, std::move(a)); }
    void UnRegisterApplicationPauseAct(int id) { Remove(pauseActs, id); }
    int RegisterApplicationFocusAct(BoolAction a) { return Add(focusActs, std::move(a)); }
    void UnRegisterApplicationFocusAct(int id) { Remove(focusActs, id); }
    int RegisterApplicationQuitAct(Action a) { return Add(quitActs, std::move(a)); }
    void UnRegisterApplicationQuitAct(int id) { Remove(quitActs, id); }

    void QuitGame();
    bool IsFocus() const { return focus; }
    static std::string GetPlatform() { return "android"; }
    static bool IsEditor() { return false; }

    bool IsInitCmp() const { return isInitCmp; }
    std::uint32_t TickCount() const { return tickCount; }
    // One second's work; answers true so the loop never stops.
    bool Tick();

protected:
    void Start() override;
    void LateFrame() override;
    void OnTornDown() override;
    void OnFocusChanged(bool hasFocus) override;
    void OnSuspendChanged(bool pause) override;
    void OnShutdown() override;

private:
    // Loads the design tables from the asset "design"; why they cannot be used, or empty.
    static std::string LoadDesign();
    template <class F>
    static int Add(std::vector<std::pair<int, F>>& list, F f) {
        static int lastId = 0;
        list.emplace_back(++lastId, std::move(f));
        return lastId;
    }
    template <class F>
    static void Remove(std::vector<std::pair<int, F>>& list, int id) {
        std::erase_if(list, [id](const auto& p) { return p.first == id; });
    }

    static inline Launch* instance = nullptr;
    static inline const bool resetRegistered = engine::ProcessState::OnReset([] { instance = nullptr; });
    std::vector<std::pair<int, BoolAction>> pauseActs;
    std::vector<std::pair<int, Action>> quitActs;
    std::vector<std::pair<int, BoolAction>> focusActs;
    bool focus = true;
    bool isInitCmp = false;
    std::uint32_t tickCount = 0;
};
