/*
 * Recognises a current window by comparing its address with the instance UIManager holds under its
 * name.
 */
#include "ui/framework/WindowLiveness.h"

#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"

bool WindowLiveness::IsLive(const BaseWindow* window) {
    // Null gives false, but any other pointer is read, so the object must still exist. A replaced
    // window fails the last comparison even though its name is still in use.
    return window && !window->IsClose() && UIManager::Singleton().GetWindow(window->GetName()) == window;
}
