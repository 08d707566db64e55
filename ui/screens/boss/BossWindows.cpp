/*
 * Registers the window classes of the boss fight. They are opened by name, as with
 * "BossSelectHostCarWindow", so this must run before the first such call, and a new boss window
 * needs its own line here.
 */
#include "ui/screens/boss/BossWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/boss/BossEndWindow.h"
#include "ui/screens/boss/BossFailWindow.h"
#include "ui/screens/boss/BossMainWindow.h"
#include "ui/screens/boss/BossSelectBossWindow.h"
#include "ui/screens/boss/BossSelectHostCarWindow.h"
#include "ui/screens/boss/NewBossUnlockWindow.h"

void RegisterBossWindows() {
    CSWindowRegister::AddWindowClass<BossMainWindow>();
    CSWindowRegister::AddWindowClass<BossEndWindow>();
    CSWindowRegister::AddWindowClass<BossFailWindow>();
    CSWindowRegister::AddWindowClass<BossSelectBossWindow>();
    CSWindowRegister::AddWindowClass<BossSelectHostCarWindow>();
    CSWindowRegister::AddWindowClass<NewBossUnlockWindow>();
}
