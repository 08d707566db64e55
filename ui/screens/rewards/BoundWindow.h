#pragma once

#include <memory>
#include <string>

#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WinResConfig.h"

// A window whose page is its resource row's component wrapped in the binding `Collect`. OnInit
// builds the page and fills its texts in the manager's language; a subclass binds its handlers
// after calling it. A page that does not match its binding throws BindingError, which the window
// manager logs, and leaves `uis` empty.
template <class Collect>
class BoundWindow : public BaseWindow {
public:
    void SetText(const std::string& lang) override {
        if (uis) uis->SetText(lang);
    }
    void OnInit() override {
        SetContentPane(UIManager::CreateUIPage(std::string(res.package), std::string(res.comName), true));
        uis = std::make_unique<Collect>(GetContentPane());
        SetText(UIManager::Singleton().curLanguage);
    }

protected:
    explicit BoundWindow(const PackageComNamePair& res) : BaseWindow(std::string(res.name)), res(res) {}

    std::unique_ptr<Collect> uis;

private:
    const PackageComNamePair& res;
};
