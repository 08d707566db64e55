#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/BoundWindow.h"

class MainBossSelectHostCarWindowCollect;

// The car choice of the boss fight: the boss cars of the garage row, owned or offered as a trial, and
// the rewards of the boss ahead; play (or a video) enters the fight.
class BossSelectHostCarWindow : public BoundWindow<MainBossSelectHostCarWindowCollect> {
public:
    static constexpr int PowerText = 2402;

    BossSelectHostCarWindow();
    ~BossSelectHostCarWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override { CloseSelf(); }
    void SetText(const std::string& lang) override;
    void Select(int carId);
    void Play();
    void PlayByVideo();

    std::vector<int> candidates;  // boss cars in the garage row's order

protected:
    void OnPageBuilt() override;
    void OnShown() override;
    void OnHide() override;
};
