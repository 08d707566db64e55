#pragma once

#include <functional>
#include <string>
#include <vector>

#include "channel/sdk/SdkRecords.h"
#include "channel/sdk/SdkTypes.h"

// Device facts the channel defaults answer with. The platform layer sets the screen and the packaged
// asset lister; the unique identifier is made once per install and kept in the preference store.
class SdkDevice {
public:
    using AssetLister = std::function<std::vector<std::string>(const std::string& dir)>;

    static constexpr const char* kUniqueIdKey = "TolvoDeviceUniqueId";

    static DeviceType CurrentDeviceType();
    static std::string DeviceUniqueIdentifier();

    static SdkVector2 ScreenSize();
    static void SetScreenSize(SdkVector2 size);
    // The whole screen unless the platform set a safe area.
    static SdkRect SafeArea();
    static void SetSafeArea(SdkRect area);
    static void ClearSafeArea();

    // Lists the application's packaged assets of a folder on Android.
    static void SetAndroidAssetLister(AssetLister lister);
    // Android: the lister's answer (empty without one); elsewhere empty.
    static std::vector<std::string> AndroidAssetFiles(const std::string& dir);
    // The distinct last path components that end in ".bundle", in first-seen order.
    static std::vector<std::string> DistinctBundleNames(const std::vector<std::string>& files);
};
