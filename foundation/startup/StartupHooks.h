#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ProcessState.h"

// Calls start-up makes into the window manager and the ad manager, which sit above this layer. The
// app fills them at boot; an empty hook does nothing.
struct StartupHooks {
    // Window manager: Init, then LoadPackage("Main"), then one button extension per item of "Main".
    static inline std::function<void()> uiInit;
    static inline std::function<void(const std::string& package)> uiLoadPackage;
    static inline std::function<void(const std::string& package, const std::string& item)>
        uiSetAdButtonExtension;
    static inline std::function<void(const std::string& clipName)> uiSetGlobalButtonAudio;
    static inline std::function<void()> uiUpdate;
    static inline std::function<void(const std::string& winName, std::int32_t priority, std::int32_t msgId,
                                     const std::any& para)>
        uiRegisterPopup;
    // Ad manager.
    static inline std::function<void()> adInitSdk;
    static inline std::function<void(const std::string& eventName, const std::string& field,
                                     std::int32_t value)>
        adReportEventInt;
    static inline std::function<void(const std::string& eventName, const std::string& field, float value)>
        adReportEventFloat;
    static inline std::function<void()> adReportUserInfo;
    // Start-up cannot go on (the design tables or the splash's download failed); the one sentence
    // says why. The app ends the run with it.
    static inline std::function<void(const std::string& why)> bootFailed;

    static void Reset() {
        uiInit = {};
        uiLoadPackage = {};
        uiSetAdButtonExtension = {};
        uiSetGlobalButtonAudio = {};
        uiUpdate = {};
        uiRegisterPopup = {};
        adInitSdk = {};
        adReportEventInt = {};
        adReportEventFloat = {};
        adReportUserInfo = {};
        bootFailed = {};
    }
    static inline const bool resetRegistered = engine::ProcessState::OnReset(&Reset);
};

// Runs a hook when it is set.
template <class F, class... Args>
void CallHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
