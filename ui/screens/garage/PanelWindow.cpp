/*
 * Gives the garage panels their common behaviour: closing by window name, reading a car row from a
 * message, setting the ad scene and making the page from the window's resource entry. The close
 * button and the mask both lead to back().
 */
#include "ui/screens/garage/PanelWindow.h"

#include "engine/core/Log.h"
#include "engine/ui/GButton.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WinResConfig.h"

namespace {

// The dark mask the built-in open animation puts behind the page.
constexpr const char* kMaskName = "__bgmask__";

}  // namespace

UIManager& PanelWindow::Ui() {
    return UIManager::Singleton();
}

const std::string& PanelWindow::CurrentLanguage() {
    return Ui().curLanguage;
}

void PanelWindow::back() {
    Ui().Close(GetName());
}

void PanelWindow::OnOpenAnimationCmp() {
    // Set, not added: a window shown again after a hide keeps one handler.
    if (engine::ui::GObject* mask = GetChild(kMaskName)) mask->onClick.Set([this] { back(); });
}

void PanelWindow::BindBack(engine::ui::GButton* button) {
    if (button) button->onClick.Set([this] { back(); });
}

// any_cast matches the stored type exactly, so a payload holding CarItem* is not found by the
// const CarItem* cast and needs its own attempt. The payload holds a pointer to the row, which may
// itself be null.
const CarItem* PanelWindow::CarRowOf(const std::any& para) {
    if (const auto* row = std::any_cast<const CarItem*>(&para)) return *row;
    if (const auto* row = std::any_cast<CarItem*>(&para)) return *row;
    return nullptr;
}

void PanelWindow::SetAdScene(AdSdkManager::SceneName scene) {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->SetCurrentScene(scene);
}

// The window name is the key to the package and component names. Without an entry the result is
// null, and the caller has to cope with a window that has no page.
engine::ui::GPtr<engine::ui::GComponent> PanelWindow::CreateOwnPage() const {
    const PackageComNamePair* res = WinResConfig::Find(GetName());
    if (!res) {
        engine::Log::Error("窗口没有资源配置:" + GetName());
        return nullptr;
    }
    return UIManager::CreateUIPage(std::string(res->package), std::string(res->comName), true);
}
