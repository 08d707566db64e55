#pragma once

#include <memory>
#include <string>

#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/WindowKit.h"

// A window whose page is its package component wrapped in the binding `Collect`: built and filled
// in the current language at initialisation, filled again by every SetText.
template <class Collect>
class BoundWindow : public BaseWindow {
public:
    using BaseWindow::BaseWindow;

    void OnInit() override {
        uis = WindowKit::BuildPage<Collect>(*this);
        SetText(UIManager::Singleton().curLanguage);
        OnPageBuilt();
    }
    void SetText(const std::string& lang) override {
        if (uis) uis->SetText(lang);
    }

    // None when the page did not match its binding.
    std::unique_ptr<Collect> uis;

protected:
    // Binds the page's handlers; runs at the end of OnInit once the page is bound and filled.
    virtual void OnPageBuilt() {}
};
