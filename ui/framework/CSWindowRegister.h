#pragma once

#include <functional>
#include <string>

#include "engine/core/TypeName.h"
#include "engine/ui/UITypes.h"
#include "ui/framework/BaseWindow.h"

class UIManager;

// The window classes known to the window manager. Each screen class joins here by its class name
// before the manager initialises; the manager's initialisation then registers the game's windows
// in their fixed order with their flags, and any other joined class after them.
class CSWindowRegister {
public:
    using Factory = std::function<engine::ui::WidgetPtr<BaseWindow>()>;

    CSWindowRegister() = delete;

    // Joining again replaces the factory. `package` is used only for classes outside the game's
    // fixed list; the game's own windows take theirs from WinResConfig.
    static void AddWindowClass(const std::string& className, Factory factory,
                               const std::string& package = "Main");
    template <class T>
    static void AddWindowClass(const std::string& package = "Main") {
        AddWindowClass(
            engine::TypeNameOf<T>(),
            [] { return engine::ui::WidgetPtr<BaseWindow>(engine::ui::MakeObject<T>()); }, package);
    }
    static bool HasWindowClass(const std::string& className);
    // Forgets every joined class (tests).
    static void RemoveAllWindowClasses();

    // Registers every joined class with `uimgr`: first the game's windows in their fixed order, then
    // the others in the order they joined. A game window whose class has not joined is skipped.
    static void Register(UIManager& uimgr);
};
