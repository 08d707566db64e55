/*
 * Registers GuideWindow, which GuideManger opens by name.
 */
#include "ui/screens/common/CommonWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/common/GuideWindow.h"

void RegisterCommonWindows() {
    CSWindowRegister::AddWindowClass<GuideWindow>();
}
