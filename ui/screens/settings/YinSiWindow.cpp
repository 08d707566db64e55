/*
 * Wires each document button to its link and the personal-information button to its own window, on
 * top of the closing behaviour of the base page.
 */
#include "ui/screens/settings/YinSiWindow.h"

#include <string>

#include "ui/framework/UIManagerExtension.h"

const std::array<const char*, 5> YinSiWindow::documentLinks{
    "https://privacy.example.com/carbattle/privacy-policy.html",
    "https://privacy.example.com/carbattle/user-agreement.html",
    "https://privacy.example.com/carbattle/third-party-sdks.html",
    "https://privacy.example.com/carbattle/system-permissions.html",
    "https://privacy.example.com/carbattle/personal-information.html",
};

void YinSiWindow::OnPageBuilt() {
    NoticeWindow::OnPageBuilt();
    // Buttons and links are paired by index, so both lists must keep the same order: thirdsdkBtn,
    // at index 2, opens documentLinks[2]. The assertion below catches a differing count, not a
    // swapped order.
    const engine::Handle<engine::ui::Button> documentButtons[] = {
        uis->yszcBtn, uis->yhxyBtn, uis->thirdsdkBtn, uis->xtqxBtn, uis->grxxsjBtn};
    static_assert(std::size(documentButtons) == documentLinks.size());
    for (std::size_t i = 0; i < documentLinks.size(); ++i) {
        const std::string link = documentLinks[i];
        WindowKit::OnClick(documentButtons[i],
                           [link] { UIManagerExtension::OpenUrl(UIManager::Singleton(), link); });
    }
    WindowKit::OnClick(uis->selfInfoBtn,
                       [] { UIManager::Singleton().Open("SelfInfoQueryWindow", UILayer::HUD1, true); });
}
