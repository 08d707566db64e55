#pragma once

#include <string>

namespace engine {

enum class Network { None, Cellular, Local };
enum class DeviceOs { Desktop, Android, Ios };

// Facts about the running program; the app and the tests set them.
class Application {
public:
    // Folder the game's assets are loaded from (the built content).
    static const std::string& AssetPath();
    static void SetAssetPath(std::string path);
    // Folder for the player's data (save store, caches); created on first use by its users.
    static const std::string& SaveFolder();
    static void SetSaveFolder(std::string path);
    // The device language by its English name ("ChineseSimplified", "English", ...); read from the
    // locale environment until set.
    static const std::string& SystemLanguage();
    static void SetSystemLanguage(std::string language);
    static Network NetworkNow();
    static void SetNetworkNow(Network value);
    static DeviceOs Platform();
    static void SetPlatform(DeviceOs platform);
    static bool IsFocused();
    static void SetFocusedFlag(bool focused);
};

}  // namespace engine
