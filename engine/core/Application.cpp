/*
 * Holds process-wide facts in one shared AppState that the static getters read and the setters
 * overwrite, with no checks and no notice to anyone. The string getters return references into it,
 * so a later set or reset changes what a held reference reads.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/ProcessState.h"
#include "engine/core/SystemLocale.h"

namespace engine {
namespace {

struct AppState {
    std::string assetPath = "assets";
    std::string dataPath = DefaultDataPath();
    std::string language = SystemLocale::LanguageFromEnvironment();
    Network reachability = Network::Local;
    DeviceOs platform = DeviceOs::Desktop;
    bool focused = true;

    static std::string DefaultDataPath() {
        // An empty variable counts as unset: with XDG_DATA_HOME empty and HOME=/home/u this gives
        // /home/u/.local/share/carbattle.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            return std::string(xdg) + "/carbattle";
        if (const char* home = std::getenv("HOME"); home && *home)
            return std::string(home) + "/.local/share/carbattle";
        return "save";
    }
};

AppState& S() {
    // Built on the first call, so static initialisers in other source files never meet it unbuilt.
    static AppState s;
    return s;
}

// Assigning a fresh AppState drops what the setters stored and reads the environment again.
[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] { S() = AppState(); });

}  // namespace

const std::string& Application::AssetPath() {
    return S().assetPath;
}
void Application::SetAssetPath(std::string path) {
    S().assetPath = std::move(path);
}
const std::string& Application::SaveFolder() {
    return S().dataPath;
}
void Application::SetSaveFolder(std::string path) {
    S().dataPath = std::move(path);
}
const std::string& Application::SystemLanguage() {
    return S().language;
}
void Application::SetSystemLanguage(std::string language) {
    S().language = std::move(language);
}
Network Application::NetworkNow() {
    return S().reachability;
}
void Application::SetNetworkNow(Network value) {
    S().reachability = value;
}
DeviceOs Application::Platform() {
    return S().platform;
}
void Application::SetPlatform(DeviceOs platform) {
    S().platform = platform;
}
bool Application::IsFocused() {
    return S().focused;
}
void Application::SetFocusedFlag(bool focused) {
    S().focused = focused;
}

}  // namespace engine
