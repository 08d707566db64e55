#include "channel/sdk/SdkDevice.h"

#include <algorithm>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Guid.h"

namespace {

struct DeviceState {
    SdkVector2 screen{1920, 1080};
    std::optional<SdkRect> safeArea;
    SdkDevice::AssetLister lister;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { State() = DeviceState(); });

}  // namespace

DeviceType SdkDevice::CurrentDeviceType() {
    switch (engine::Application::Platform()) {
        case engine::DeviceOs::Ios:
            return DeviceType::Ios;
        case engine::DeviceOs::Android:
            return DeviceType::Android;
        default:
            return DeviceType::UnKnown;
    }
}

std::string SdkDevice::DeviceUniqueIdentifier() {
    std::string id = engine::Prefs::GetString(kUniqueIdKey);
    if (!id.empty()) return id;
    id = engine::Guid::NewText();
    engine::Prefs::SetString(kUniqueIdKey, id);
    if (!engine::Prefs::Save()) engine::Log::Warning("[SdkDevice] 设备标识未能写入存储");
    return id;
}

SdkVector2 SdkDevice::ScreenSize() {
    return State().screen;
}

void SdkDevice::SetScreenSize(SdkVector2 size) {
    State().screen = size;
}

SdkRect SdkDevice::SafeArea() {
    const DeviceState& s = State();
    return s.safeArea.value_or(SdkRect{0, 0, s.screen.x, s.screen.y});
}

void SdkDevice::SetSafeArea(SdkRect area) {
    State().safeArea = area;
}

void SdkDevice::ClearSafeArea() {
    State().safeArea.reset();
}

void SdkDevice::SetAndroidAssetLister(AssetLister lister) {
    State().lister = std::move(lister);
}

std::vector<std::string> SdkDevice::AndroidAssetFiles(const std::string& dir) {
    if (engine::Application::Platform() != engine::DeviceOs::Android) return {};
    const AssetLister& lister = State().lister;
    return lister ? lister(dir) : std::vector<std::string>{};
}

std::vector<std::string> SdkDevice::DistinctBundleNames(const std::vector<std::string>& files) {
    static constexpr std::string_view kEnding = ".bundle";
    std::vector<std::string> names;
    for (const std::string& file : files) {
        const auto slash = file.find_last_of("/\\");
        std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        if (name.size() < kEnding.size() ||
            name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) != 0)
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}
