/*
 * Puts the tutorial overlay on a widget, given directly or by path, unless the archive has the
 * step as done. The result tells the caller whether the overlay was requested.
 */
#include "ui/screens/common/GuideManger.h"

#include "engine/ui/Widget.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/common/GuideWindow.h"

bool GuideManger::OpenGuide(engine::ui::Widget* target, const std::string& stepName) {
    // An empty step name skips the archive check, so such a guide can show repeatedly.
    if (!stepName.empty() && Archive::IsGuideStepCmp(stepName)) return false;
    UIManager& ui = UIManager::Singleton();
    // Any guide still open is closed first. The step name goes last because it is sent to the
    // window by name.
    ui.Close(GuideWindow::kName);
    ui.OpenWithMsg(GuideWindow::kName, UILayer::Guide, GuideWindow::kMsgTarget, target);
    ui.SendMessage(GuideWindow::kName, GuideWindow::kMsgStepName, stepName);
    return true;
}

bool GuideManger::OpenGuide(const std::string& targetPath, const std::string& stepName) {
    // The lookup logs a path that leads nowhere.
    engine::ui::Widget* target = UIManager::Singleton().GetUIObjectByPath(targetPath);
    return target && OpenGuide(target, stepName);
}

void GuideManger::CloseGuide() {
    UIManager::Singleton().Close(GuideWindow::kName);
}
