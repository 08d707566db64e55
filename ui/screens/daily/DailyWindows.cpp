/*
 * Registers the four daily-event window classes with the window registry, each by its type, so
 * that they are known before the window manager starts.
 */
#include "ui/screens/daily/DailyWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/daily/OfflineRewardWindow.h"
#include "ui/screens/daily/ShengDanWindow.h"
#include "ui/screens/daily/SignWindow.h"
#include "ui/screens/daily/WatchAdRewardWindow.h"

void RegisterDailyWindows() {
    CSWindowRegister::AddWindowClass<SignWindow>();
    CSWindowRegister::AddWindowClass<OfflineRewardWindow>();
    CSWindowRegister::AddWindowClass<WatchAdRewardWindow>();
    CSWindowRegister::AddWindowClass<ShengDanWindow>();
}
