/*
 * Control runs through callbacks: Wake starts the preload, the downloader reports to this object
 * as its listener, success loads the assets, and Prepare then sets up windows and input and raises
 * startLoad. Update waits for that static flag and for waiting, which Start raises, then schedules
 * StartLaunch once, after delayLaunchTime; that replaces the splash scene. A failed download goes
 * to the bootFailed hook instead and does not lead on to Prepare.
 */
#include "foundation/startup/Splash.h"

#include <string>

#include "engine/assets/RemoteContent.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"
#include "foundation/assets/AADownloader.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/input/InputManager.h"
#include "foundation/startup/StartupHooks.h"
#include "foundation/timing/TweenTimers.h"

namespace {
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { Splash::startLoad = false; });

// Why the preload stopped, in words, with its code.
std::string DownloadErrorSentence(AADownloaderErrorType type) {
    switch (type) {
        case AADownloaderErrorType::InitializeAsync:
            return "the content catalogue could not be read (download error 1001, initialisation)";
        case AADownloaderErrorType::GetDownloadSizeAsync:
            return "the size of the preloaded content could not be found (download error 1002, size query)";
        case AADownloaderErrorType::DownloadDependenciesAsync:
            return "the preloaded content could not be downloaded (download error 1003, download)";
        case AADownloaderErrorType::LoadResourceLocationsAsync:
            return "the content locations could not be read (download error 1004, locations)";
    }
    // A value outside the four cases still gets a sentence, with its number in it.
    return "the content download failed (download error " + std::to_string(static_cast<int>(type)) + ")";
}
}  // namespace

void Splash::ReadFields(const engine::FieldReader& fields) {
    fields.ReadRef("slider", slider);
    fields.ReadRef("text", text);
    delayLaunchTime = fields.ReadFloat("delayLaunchTime", delayLaunchTime);
}

void Splash::ShowText(const char* value) {
    // Without a label the text is dropped and start-up goes on; SetBar treats a missing bar the
    // same way.
    if (engine::Text* label = text.Get()) label->SetText(value);
}

void Splash::SetBar(float value) {
    if (engine::Slider* bar = slider.Get()) bar->SetValue(value);
}

void Splash::Wake() {
    if (!slider || !text) engine::Log::Warning("splash: the scene gives no progress bar or label");
    // The flag is static, so a true left by an earlier splash would let Update launch before this
    // one's assets are loaded.
    startLoad = false;
    _downloader = AADownloader::CreateInstance({"preload"}, engine::MergeMode::Union);
    // Subscribing comes before the start, so that no early notice is missed.
    _downloader->SubscribeListener(this);
    _downloader->StartDownload();
}

void Splash::Start() {
    CallHook(StartupHooks::adInitSdk);
    CallHook(StartupHooks::adReportEventInt, std::string(StartEvent), std::string("first_time"), 0);
    // Raised after the ad calls, so Update cannot schedule the launch before they were made.
    waiting = true;
}

void Splash::OnAADownloaderStart() {
    ShowText("下载资源中");
}

void Splash::OnAADownloading(float) {
    // The reported fraction is bookkeeping; creep to 0.7 over about 15 s instead.
    engine::Slider* bar = slider.Get();
    // A frame of 0.03 s adds 0.03 / 15 * 0.7 = 0.0014. The test comes before the step, so the bar
    // can pass 0.7 by part of one step.
    if (bar && bar->GetValue() < 0.7f)
        bar->SetValue(bar->GetValue() + engine::Time::DeltaTime() / 15.0f * 0.7f);
}

void Splash::OnAADownloadeSuccess() {
    ShowText("加载资源中");
    // Brings the bar to 0.7 at once when the download ends before the creep gets there.
    SetBar(0.7f);
    ResHelper::LoadAllAssets([this] { Prepare(); });
}

void Splash::OnAADownloaderError(AADownloaderErrorType errorType) {
    engine::Log::Error("splash: download failed " + std::to_string(static_cast<int>(errorType)));
    // Without the preloaded content start-up cannot go on.
    CallHook(StartupHooks::bootFailed, DownloadErrorSentence(errorType));
}

void Splash::Prepare() {
    engine::Log::Info("splash: assets loaded, preparing");
    CallHook(StartupHooks::uiInit);
    CallHook(StartupHooks::uiLoadPackage, std::string("Main"));
    for (const char* item : AdButtons)
        CallHook(StartupHooks::uiSetAdButtonExtension, std::string("Main"), std::string(item));
    InputManager::Singleton().Init();
    SetBar(1.0f);
    ShowText("进入游戏场景...");
    // Raised last, because Update may schedule the launch as soon as it sees the flag, and windows
    // and input must be set up by then.
    startLoad = true;
}

void Splash::Update() {
    // startLoad stays true after the launch is scheduled, so without launchAsked each further
    // frame would start another timer.
    if (!waiting || !startLoad || launchAsked) return;
    launchAsked = true;
    TweenTimers::delayedCall(this, delayLaunchTime, [this] { StartLaunch(); });
}

void Splash::StartLaunch() {
    engine::Log::Info("splash: loading launch");
    auto handle = engine::RemoteContent::LoadSceneAsync(LaunchScene, engine::SceneLoad::Replace, 100);
    CallHook(StartupHooks::adReportUserInfo);
    // The splash is unloaded with its scene, so the completion must not touch it.
    handle->Completed([](engine::ContentOperation<engine::LoadedScene>& op) {
        if (!op.Succeeded()) {
            engine::Log::Error("splash: scene launch failed to load");
            return;
        }
        CallHook(StartupHooks::adReportEventFloat, std::string(StartEvent), std::string("last_time"),
                 engine::Time::SecondsSinceBoot());
    });
}
