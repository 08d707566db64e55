/*
 * Hands the class of each garage and offer window to the window registry, one call per class. It
 * keeps no state and creates no window; a class without a line here is not registered by this
 * function.
 */
#include "ui/screens/garage/GarageWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/garage/CarAttributeWindow.h"
#include "ui/screens/garage/CarComponentWindow.h"
#include "ui/screens/garage/FirstIAPWindow.h"
#include "ui/screens/garage/IAPBuyWindow.h"
#include "ui/screens/garage/PackWindow.h"
#include "ui/screens/garage/RemoveAdWindow.h"

void RegisterGarageWindows() {
    CSWindowRegister::AddWindowClass<CarAttributeWindow>();
    CSWindowRegister::AddWindowClass<CarComponentWindow>();
    CSWindowRegister::AddWindowClass<PackWindow>();
    CSWindowRegister::AddWindowClass<IAPBuyWindow>();
    CSWindowRegister::AddWindowClass<FirstIAPWindow>();
    CSWindowRegister::AddWindowClass<RemoveAdWindow>();
}
