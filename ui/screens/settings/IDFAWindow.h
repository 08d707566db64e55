#pragma once

#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainIDFAWindowCollect.h"

// The notice shown before the ad-tracking permission request. Its button, or a wait of a few
// seconds, goes on to the request; the back key is ignored.
class IDFAWindow : public BoundWindow<MainIDFAWindowCollect> {
public:
    // Seconds (game time) before the notice goes on by itself.
    static constexpr float kAutoContinueSeconds = 4;

    IDFAWindow();

    void OnClose() override;

protected:
    void OnPageBuilt() override;

private:
    // Marks the notice shown, closes the window and asks for the permission.
    void Continue();
};
