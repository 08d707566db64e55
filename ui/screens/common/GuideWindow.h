#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainGuideWindowCollect.h"

namespace engine::ui {
class Widget;
}

// The tutorial overlay on the Guide layer: a frame, a finger and a mask hole kept over one target
// control. Tapping the frame presses the control and marks the step done; the overlay closes itself
// once the target's window stops being the top window or the target becomes unusable. It never
// counts as the top window, so the screens below behave as if it were absent.
class GuideWindow : public BoundWindow<MainGuideWindowCollect> {
public:
    static constexpr const char* kName = "GuideWindow";
    // Message ids: the target object (engine::ui::Widget*), then the step name (std::string).
    static constexpr std::int32_t kMsgTarget = 1;
    static constexpr std::int32_t kMsgStepName = 2;

    GuideWindow();

    void SetText(const std::string& lang) override;
    void OnClose() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // None until the page is built (or when its binding failed).
    const MainGuideWindowCollect* GetUis() const { return uis.get(); }
    engine::ui::Widget* GetTargetObj() const { return targetObj.Get(); }
    const std::string& GetTargetWin() const { return targetWin; }
    const std::string& GetStepName() const { return stepName; }

private:
    void StartFollowing(engine::ui::Widget* target);
    // Puts the frame, the finger and the mask hole over the target.
    void Place();
    // Closes the overlay when the target's window is covered or the target is unusable.
    void CloseWhenLost();
    void OnFramePressed();
    // Stops following the target and closes.
    void CloseOverlay();
    void CancelRootTimers();

    engine::Handle<engine::ui::Widget> targetObj;
    // The window holding the target.
    std::string targetWin;
    std::string stepName;
};
