#include "channel/sdk/SdkClassRegistry.h"

#include <map>
#include <mutex>

#include "channel/oskel/OskelSdk.h"
#include "channel/sdk/DemoSdk.h"
#include "channel/sdk/SdkListener.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/core/ProcessState.h"

namespace {

template <class T>
SdkClassRegistry::Factory Make() {
    return [] { return std::unique_ptr<SdkObject>(std::make_unique<T>()); };
}

std::map<std::string, SdkClassRegistry::Factory> BuiltIns() {
    return {
        {"Tolvo.OskelSdk", Make<OskelSdk>()},
        {"Tolvo.TolvoTestSdk", Make<TolvoTestSdk>()},
        {"Tolvo.DemoSdk", Make<DemoSdk>()},
        {"Tolvo.TolvoSdkPayResult", Make<TolvoSdkPayResult>()},
        {"Tolvo.TolvoSdkGiftResult", Make<TolvoSdkGiftResult>()},
    };
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, SdkClassRegistry::Factory> factories = BuiltIns();
};

Registry& R() {
    static Registry registry;
    return registry;
}

// Classes registered in a run (a test's own channel) go; the build's stay.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset(&SdkClassRegistry::RestoreBuiltIns);

}  // namespace

void SdkClassRegistry::Register(const std::string& fullName, Factory factory) {
    std::lock_guard guard(R().mutex);
    R().factories[fullName] = std::move(factory);
}

void SdkClassRegistry::Unregister(const std::string& fullName) {
    std::lock_guard guard(R().mutex);
    R().factories.erase(fullName);
}

bool SdkClassRegistry::IsRegistered(const std::string& fullName) {
    std::lock_guard guard(R().mutex);
    return R().factories.contains(fullName);
}

std::unique_ptr<SdkObject> SdkClassRegistry::Create(const std::string& fullName) {
    Factory factory;
    {
        std::lock_guard guard(R().mutex);
        const auto it = R().factories.find(fullName);
        if (it == R().factories.end()) return nullptr;
        factory = it->second;
    }
    return factory ? factory() : nullptr;
}

void SdkClassRegistry::RestoreBuiltIns() {
    std::lock_guard guard(R().mutex);
    R().factories = BuiltIns();
}
