#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct AppState {
    std::string assetPath = "assets";
    std::string dataPath = DefaultDataPath();
    std::string language = "English";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool focused = true;

    static std::string DefaultDataPath() {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            return std::string(xdg) + "/carbattle";
        if (const char* home = std::getenv("HOME"); home && *home)
            return std::string(home) + "/.local/share/carbattle";
        return "save";
    }
};

AppState& S() {
    static AppState s;
    return s;
}

[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] { S() = AppState(); });

}  // namespace

const std::string& Application::AssetPath() {
    return S().assetPath;
}
void Application::SetAssetPath(std::string path) {
    S().assetPath = std::move(path);
}
const std::string& Application::PersistentDataPath() {
    return S().dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    S().dataPath = std::move(path);
}
const std::string& Application::SystemLanguage() {
    return S().language;
}
void Application::SetSystemLanguage(std::string language) {
    S().language = std::move(language);
}
NetworkReachability Application::InternetReachability() {
    return S().reachability;
}
void Application::SetInternetReachability(NetworkReachability value) {
    S().reachability = value;
}
RuntimePlatform Application::Platform() {
    return S().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    S().platform = platform;
}
bool Application::IsFocused() {
    return S().focused;
}
void Application::SetFocusedFlag(bool focused) {
    S().focused = focused;
}

}  // namespace engine
