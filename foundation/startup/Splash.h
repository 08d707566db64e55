#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "foundation/assets/IAADownloaderListener.h"

class AADownloader;

// The first scene's component: fetches the preloaded content, loads the asset table, prepares the
// window manager and input, then loads "launch".
class Splash final : public engine::Behaviour, public IAADownloaderListener {
public:
    static constexpr const char* LaunchScene = "launch";
    static constexpr const char* StartEvent = "startapp_loading";
    // The components of package "Main" that become video-ad buttons.
    static constexpr std::array<const char*, 10> AdButtons = {
        "Button17",        "Button6",    "Button6(1)",
        "Button8",         "Button19",   "Button8(1)",
        "Button6(2)",      "Button8(2)", "ButtonDaFuwengSelectSZ",
        "LanTuShopButton2"};

    static inline bool startLoad = false;
    static void LoadArchive() { startLoad = true; }

    void OnAADownloaderStart() override;
    void OnAADownloadeSuccess() override;
    void OnAADownloaderError(AADownloaderErrorType errorType) override;
    void OnAADownloading(float process) override;

    // The splash screen's bar (0..1) and label.
    float slider = 0.0f;
    std::string text;
    float delayLaunchTime = 2.0f;

protected:
    void Wake() override;
    void Start() override;
    void Update() override;

private:
    void Prepare();
    void StartLaunch();

    AADownloader* _downloader = nullptr;
    bool waiting = false;
    bool launchAsked = false;
};
