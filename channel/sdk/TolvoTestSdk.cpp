/*
 * Answers channel requests without any real service, mostly by running the success action inside
 * the call itself. Rewarded videos are the exception: ShowVideo reads the shared settings from
 * Video() and answers at once, after a number of frames, with failure, or not at all. Delayed
 * answers run on timers tied to the facade's scene object, and payment results go to the listener
 * instead of an action.
 */
#include "channel/sdk/TolvoTestSdk.h"

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Guid.h"
#include "engine/text/TextFormat.h"
#include "foundation/timing/TweenTimers.h"

namespace {

// Runs `call` after `frames` frames on timers of `owner` (the facade's object), so a facade that
// goes away takes the pending answer with it.
void AfterFrames(const engine::SceneObject* owner, int frames, SdkAction call) {
    // Each pass waits one frame and registers the next with one frame less. With frames = 3 the
    // passes carry 3, 2 and 1, and the last one runs the call, three frames after the request.
    TweenTimers::waitForNextFrameCall(owner, [owner, frames, call = std::move(call)] {
        if (frames > 1) {
            AfterFrames(owner, frames - 1, call);
            return;
        }
        engine::Log::Info("[TolvoTestSdk] ShowVideo 成功！");
        SdkInvoke(call);
    });
}

}  // namespace

// A function-local static is built on first use, so it is ready whichever file asks first. The
// reference lets callers change the settings in place.
TolvoTestSdk::VideoSettings& TolvoTestSdk::Video() {
    static VideoSettings settings;
    return settings;
}

namespace {
// The variable exists only for its initializer, which registers the reset while the program loads.
// The reset puts back AtOnce and 30 frames.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { TolvoTestSdk::Video() = {}; });
}  // namespace

void TolvoTestSdk::OnCreate() {
    engine::Log::Info("[TolvoTestSdk] OnCreate...");
    engine::Log::Info("[TolvoTestSdk] OnCreate Done!");
}

void TolvoTestSdk::InitSdk(SdkAction success, SdkAction) {
    engine::Log::Info("[TolvoTestSdk] InitSdk 成功！");
    SdkInvoke(success);
}

void TolvoTestSdk::LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction) {
    engine::Log::Info("[TolvoTestSdk] Login 成功！");
    SdkInvoke(success, AppConfig::TEST_LOGIN_USER_ID(), AppConfig::TEST_LOGIN_TOKEN());
}

void TolvoTestSdk::Login(SdkAction success, SdkAction) {
    SdkInvoke(success);
}

void TolvoTestSdk::ShowVideo(const std::string&, SdkAction success, SdkAction fail) {
    // A copy, so changing Video() while an answer is pending affects later requests only.
    const VideoSettings settings = Video();
    switch (settings.answer) {
        case VideoSettings::Answer::AtOnce:
            break;
        case VideoSettings::Answer::AfterFrames:
            // Zero or a negative count leaves the switch and is answered at once, like AtOnce.
            if (settings.frames > 0) {
                // Asked first because Instance() would create a facade. Without one there is no
                // object to carry the timer, so neither action runs.
                if (!TolvoSdk::HasInstance()) {
                    engine::Log::Error("[TolvoTestSdk] ShowVideo 没有渠道门面, 无法延迟应答");
                    return;
                }
                engine::Log::Info("[TolvoTestSdk] ShowVideo 播放中, " + std::to_string(settings.frames) +
                                  " 帧后应答");
                AfterFrames(TolvoSdk::Instance()->GetSceneObject(), settings.frames, std::move(success));
                return;
            }
            break;
        case VideoSettings::Answer::Failed:
            engine::Log::Info("[TolvoTestSdk] ShowVideo 失败");
            SdkInvoke(fail);
            return;
        case VideoSettings::Answer::Skipped:
            engine::Log::Info("[TolvoTestSdk] ShowVideo 已跳过, 无应答");
            // Neither action runs, so a caller that waits for an answer keeps waiting.
            return;
    }
    engine::Log::Info("[TolvoTestSdk] ShowVideo 成功！");
    SdkInvoke(success);
}

bool TolvoTestSdk::HasVideo() {
    engine::Log::Info("[TolvoTestSdk] HasVideo 返回true");
    return true;
}

bool TolvoTestSdk::CanShareRecord() {
    engine::Log::Info("[TolvoTestSdk] CanShareRecord 返回true");
    return true;
}

void TolvoTestSdk::ShareRecord(SdkAction success, SdkActionOf<const std::string&>, SdkAction,
                               const std::string&, const std::vector<std::string>&) {
    engine::Log::Info("[TolvoTestSdk] ShareRecord 分享成功!");
    SdkInvoke(success);
}

void TolvoTestSdk::Pay(int price, const std::string& productId, const std::string& productName,
                       const std::string& productDesc) {
    engine::Log::Info(engine::TextFormat::Format(
        "[TolvoTestSdk] Pay price:{0} productId:{1} productName:{2} productDesc:{3} 触发支付成功！", price,
        productId, productName, productDesc));
    // Without a listener the payment is only logged. A new Guid text is made for each payment, so
    // two purchases of the same product can be told apart.
    if (const auto& listener = SdkListener())
        listener->InvokeOnPayResult(true, productId, engine::Guid::NewText(), "", "");
}

void TolvoTestSdk::ShareApp(const std::string&, const std::string&, const std::string&, SdkAction result) {
    engine::Log::Info("[TolvoTestSdk] ShareApp 分享成功!");
    SdkInvoke(result);
}
