/*
 * Holds the installed aggregator and host activity for the whole process, and forwards named calls
 * to that activity. The platform layer fills the holder through Install; objects made afterwards
 * copy the shared pointers in their constructors, so Install has to come first. Later installs or
 * uninstalls change the holder but not the copies already taken. Access to the holder goes through
 * one mutex, while the calls on the activity run outside it.
 */
#include "channel/oskel/AndroidKilnPlayerInstance.h"

#include <mutex>

#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<IOskelAggregator> aggregator;
    std::shared_ptr<IHostActivity> activity;
};

// A function-local static is built on first use, so the registration below and other start-up code
// can reach it whatever the order of global construction.
Installed& Platform() {
    static Installed installed;
    return installed;
}

[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    std::lock_guard guard(Platform().mutex);
    Platform().aggregator.reset();
    Platform().activity.reset();
});

}  // namespace

void OskelPlatform::Install(std::shared_ptr<IOskelAggregator> aggregator,
                            std::shared_ptr<IHostActivity> activity) {
    // The mutex is not recursive, and a replaced object may be destroyed while it is held, so
    // destructors of installed objects must not call back into OskelPlatform.
    std::lock_guard guard(Platform().mutex);
    Platform().aggregator = std::move(aggregator);
    Platform().activity = std::move(activity);
}

void OskelPlatform::Uninstall() {
    Install(nullptr, nullptr);
}

std::shared_ptr<IOskelAggregator> OskelPlatform::Aggregator() {
    std::lock_guard guard(Platform().mutex);
    return Platform().aggregator;
}

std::shared_ptr<IHostActivity> OskelPlatform::Activity() {
    std::lock_guard guard(Platform().mutex);
    return Platform().activity;
}

AndroidKilnPlayerInstance::AndroidKilnPlayerInstance() : activity(OskelPlatform::Activity()) {}

void AndroidKilnPlayerInstance::Forward(bool isStatic, const std::string& methodName,
                                        const std::vector<std::string>& args) const {
    TolvoSdk::Log(std::string("[AndroidKilnPlayerInstance] ") + (isStatic ? "CallStatic" : "Call") +
                  " methodName:" + methodName);
    // The activity is the one found at construction; if there was none, each call is logged and
    // dropped.
    if (!activity)
        engine::Log::Warning("[AndroidKilnPlayerInstance] 没有宿主活动，丢弃调用：" + methodName);
    else if (isStatic)
        activity->CallStatic(methodName, args);
    else
        activity->Call(methodName, args);
}

void AndroidKilnPlayerInstance::Call(const std::string& methodName,
                                     const std::vector<std::string>& args) const {
    Forward(false, methodName, args);
}

void AndroidKilnPlayerInstance::CallStatic(const std::string& methodName,
                                           const std::vector<std::string>& args) const {
    Forward(true, methodName, args);
}

AndroidSdk::AndroidSdk(bool enable) : enabled(enable) {
    // A disabled instance leaves activity null, and its calls are dropped without a warning,
    // unlike those of Forward.
    if (!enabled) return;
    activity = OskelPlatform::Activity();
    TolvoSdk::Log("AndroidSdk instance 创建成功");
}

void AndroidSdk::Call(const std::string& methodName, const std::vector<std::string>& args) const {
    if (enabled && activity) activity->Call(methodName, args);
}

void AndroidSdk::CallStatic(const std::string& methodName, const std::vector<std::string>& args) const {
    if (enabled && activity) activity->CallStatic(methodName, args);
}

void AndroidSdk::DebugLog(const std::string& text) {
    engine::Log::Info("@@##tolvosdk:" + text);
}
