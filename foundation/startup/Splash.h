#pragma once

#include <array>
#include <string>

#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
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

    // The splash screen's bar (0..1) and label, scene objects of the splash scene.
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> text;
    float delayLaunchTime = 2.0f;

    // "slider", "text" (references) and "delayLaunchTime".
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;
    void Start() override;
    void Update() override;

private:
    void Prepare();
    void StartLaunch();
    void ShowText(const char* value);
    void SetBar(float value);

    AADownloader* _downloader = nullptr;
    bool waiting = false;
    bool launchAsked = false;
};
