#pragma once

#include <memory>
#include <string>

#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"

// A window whose page is its own resource row's component wrapped in the generated binding
// `Binding`. OnInit builds the page once, binds it, fills its texts in the manager's language and
// then runs OnPageBuilt for the window's own set-up. A page that does not match the binding throws
// BindingError out of OnInit, which the window manager logs; `uis` then stays empty.
template <class Binding>
class BoundWindow : public BaseWindow {
public:
    explicit BoundWindow(const std::string& name) : BaseWindow(name) {}

    void OnInit() override {
        if (!BuildOwnPane()) return;  // no resource row: logged, the window stays empty
        uis = std::make_unique<Binding>(GetContentPane());
        SetText(UIManager::Singleton().curLanguage);
        OnPageBuilt();
    }
    void SetText(const std::string& lang) override {
        if (uis) uis->SetText(lang);
    }

    // None until the page is built, or when it did not match the binding.
    std::unique_ptr<Binding> uis;

protected:
    // The window's own part of building the page; runs once the binding stands and is filled.
    virtual void OnPageBuilt() {}
    // Screens close through the window manager, under their own name.
    void CloseSelf() { UIManager::Singleton().Close(GetName()); }
};
