/*
 * Adds the dice board's window classes to the window registry, one call per class. These windows
 * open and close one another through UIManager by strings such as
 * "DaFuWengAIBattleGiveUpTipWindow", which match the class names, so renaming a class means
 * checking those strings too.
 */
#include "ui/screens/board/BoardWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/board/DaFuWengBattleWindows.h"
#include "ui/screens/board/DaFuWengEventWindows.h"
#include "ui/screens/board/DaFuWengMainWindow.h"
#include "ui/screens/board/DaFuWengSideWindows.h"

void RegisterBoardWindows() {
    CSWindowRegister::AddWindowClass<DaFuWengMainWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengRandomEventRewardWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengAIBattleFailWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengAIBattleGiveUpTipWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengAIBattleSuccessWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengBuyShaiZiCountWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengTangGuoLevelInfosWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengZhiDingShaiZiWindow>();
    CSWindowRegister::AddWindowClass<DaFuWengBaoXiangWindow>();
}
