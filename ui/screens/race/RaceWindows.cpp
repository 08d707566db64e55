/*
 * Adds the race window classes to CSWindowRegister by type; a further race window needs its own
 * line here.
 */
#include "ui/screens/race/RaceWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/race/BattleWindow.h"
#include "ui/screens/race/EndWindow.h"
#include "ui/screens/race/FailWindow.h"

void RegisterRaceWindows() {
    CSWindowRegister::AddWindowClass<EndWindow>();
    CSWindowRegister::AddWindowClass<BattleWindow>();
    CSWindowRegister::AddWindowClass<FailWindow>();
}
