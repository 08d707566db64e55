/*
 * Registers the six windows of the mode in one call. Windows are opened by name, as the
 * introduction does with "OneLifePassInfoWindow", so this has to run before the first such
 * opening, and a new window needs its line here.
 */
#include "ui/screens/onelife/OneLifeWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/onelife/OneLifePassEndWindow.h"
#include "ui/screens/onelife/OneLifePassFailWindow.h"
#include "ui/screens/onelife/OneLifePassInfoWindow.h"
#include "ui/screens/onelife/OneLifePassTipWindow.h"
#include "ui/screens/onelife/OneLifePassWindow.h"

void RegisterOneLifeWindows() {
    CSWindowRegister::AddWindowClass<OneLifePassWindow>();
    CSWindowRegister::AddWindowClass<OneLifePassEndWindow>();
    CSWindowRegister::AddWindowClass<OneLifePassFailWindow>();
    CSWindowRegister::AddWindowClass<OneLifePassInfoWindow>();
    CSWindowRegister::AddWindowClass<OneLifePassTipWindow>();
    CSWindowRegister::AddWindowClass<OneLifePassFunctionTipWindow>();
}
