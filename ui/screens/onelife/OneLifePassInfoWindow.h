#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainOneLifePassInfoWindowCollect;

// The overview of the pass: its nine stages and their rewards, the tries and the timers; play
// spends a try unless the run has started, and a video buys one.
class OneLifePassInfoWindow : public BoundWindow<MainOneLifePassInfoWindowCollect> {
public:
    static constexpr int Stages = 9;

    OneLifePassInfoWindow();
    ~OneLifePassInfoWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override { CloseInfo(); }
    void Refresh();
    void Play();
    void PlayByVideo();
    void CloseInfo();

    bool clickPlay = false;

protected:
    void OnPageBuilt() override;
    void OnShown() override;
    void OnHide() override;

private:
    void FillStages();
};
