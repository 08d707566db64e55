/*
 * Hands four window classes to CSWindowRegister as template arguments, so adding another window to
 * this group takes one more line in the function below.
 */
#include "ui/screens/main/MainWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/main/DuanWeiWindow.h"
#include "ui/screens/main/LanTuShopWindow.h"
#include "ui/screens/main/MainWindow.h"
#include "ui/screens/main/TryOutWindow.h"

void RegisterMainWindows() {
    CSWindowRegister::AddWindowClass<LanTuShopWindow>();
    CSWindowRegister::AddWindowClass<MainWindow>();
    CSWindowRegister::AddWindowClass<DuanWeiWindow>();
    CSWindowRegister::AddWindowClass<TryOutWindow>();
}
