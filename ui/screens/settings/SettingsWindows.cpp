/*
 * Makes the window classes known to the registry, so that they can later be opened by name, as the
 * version prompt is below. It also hands the remote settings a callback that opens that prompt,
 * which keeps the window's type out of the remote settings' interface.
 */
#include "ui/screens/settings/SettingsWindows.h"

#include "channel/ads/RemoteConfig.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/FullScreenLoadingWindow.h"
#include "ui/screens/settings/IDFAWindow.h"
#include "ui/screens/settings/JianKangWindow.h"
#include "ui/screens/settings/OpenUrlWindow.h"
#include "ui/screens/settings/PauseWindow.h"
#include "ui/screens/settings/RateWindow.h"
#include "ui/screens/settings/SceneEditorWindow.h"
#include "ui/screens/settings/SelfInfoQueryWindow.h"
#include "ui/screens/settings/SettingWindow.h"
#include "ui/screens/settings/VersionUpdateWindow.h"
#include "ui/screens/settings/VeskoYSZCTongYiWindow.h"
#include "ui/screens/settings/VeskoYSZCWindow.h"
#include "ui/screens/settings/YinSiWindow.h"

void RegisterSettingsWindows() {
    CSWindowRegister::AddWindowClass<PauseWindow>();
    CSWindowRegister::AddWindowClass<SettingWindow>();
    CSWindowRegister::AddWindowClass<YinSiWindow>();
    CSWindowRegister::AddWindowClass<SelfInfoQueryWindow>();
    CSWindowRegister::AddWindowClass<OpenUrlWindow>();
    CSWindowRegister::AddWindowClass<JianKangWindow>();
    CSWindowRegister::AddWindowClass<VeskoYSZCTongYiWindow>();
    CSWindowRegister::AddWindowClass<VeskoYSZCWindow>();
    CSWindowRegister::AddWindowClass<IDFAWindow>();
    CSWindowRegister::AddWindowClass<VersionUpdateWindow>();
    CSWindowRegister::AddWindowClass<RateWindow>();
    CSWindowRegister::AddWindowClass<FullScreenLoadingWindow>();
    // This window is registered with an explicit package name, unlike the windows above.
    CSWindowRegister::AddWindowClass<SceneEditorWindow>("Editor");

    // The lambda captures nothing and looks the window manager up only when it runs. The string
    // must stay equal to the name VersionUpdateWindow passes to its base class.
    RemoteConfig::SetVersionPromptOpener(
        [] { UIManager::Singleton().Open("VersionUpdateWindow", UILayer::Notice, true); });
}
