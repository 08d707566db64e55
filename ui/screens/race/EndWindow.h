#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "ui/framework/BoundWindow.h"

class MainEndWindowCollect;
class LevelItem;

// Pays a won level of the normal mode: the base reward by finishing rank and kills (diamonds picked
// up on a diamond level), three stars for the rank ladder, and a flag swinging over a multiplier bar
// that a rewarded video (none on the device's very first result) multiplies the reward by.
class EndWindow : public BoundWindow<MainEndWindowCollect> {
public:
    static constexpr const char* FirstEndKey = "FirstEnd";
    static constexpr const char* RewardReason = "普通模式通关资源获取";
    static constexpr int kFlyIcons = 20;

    EndWindow();
    ~EndWindow() override;

    void OnShown() override;
    void OnHide() override;
    void OnClose() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // The multiplier zone of the flag at d = |x / w - 0.5|: 0 centre, 1 middle, 2 outer.
    static int Zone(float d);
    // The coins of a finishing rank (1-based) with kills; the rank is clamped into the list.
    static int CoinReward(int rank, int kills);
    // A float as this screen writes it: up to 7 significant digits, no trailing zeros.
    static std::string FloatText(float value);

    void UpdateMultValue();
    void ad();
    void onAdEnd();
    void onNoThank();
    void refreshCoin();

    float curMultValue = 1;
    int totalBaseReward = 1;
    const LevelItem* levelcfg = nullptr;
    bool isFirst = true;

protected:
    void OnPageBuilt() override;

private:
    bool IsDiamondLevel() const;
    void AddReward(int count);
    void FlyIcon(bool diamond, int share);
    void close();
    void ReportReward(int amount);
    engine::ui::Panel* WindowRoot() const;

    // One payment per screen: a second video answer, a late one or a decline after a grant pays
    // nothing more.
    bool paid = false;
};
