#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "ui/framework/BoundWindow.h"
#include "ui/framework/UIManagerExtension.h"

namespace engine::ui {
class Panel;
class Widget;
}  // namespace engine::ui
class MainSignWindowCollect;
class signinItem;

// The daily sign-in: a week of seven day cells over the sign-in rows, today's reward taken once,
// or twice over after a rewarded video. Built per opening; closes itself after a claim.
class SignWindow : public BoundWindow<MainSignWindowCollect> {
public:
    static constexpr int kWeekDays = 7;

    SignWindow();
    ~SignWindow() override;

    void OnShown() override;
    void OnHide() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void OnSystemBackKey() override;

    // The first sign-in row of the week shown after `signedDays` days signed, over `rowCount` rows.
    static int FirstRowOfWeek(int signedDays, int rowCount);

    // Today's day cell and row, set while the cells are filled.
    engine::Handle<engine::ui::Panel> curCanGetItem;
    const signinItem* curCfg = nullptr;

protected:
    void OnPageBuilt() override;

private:
    void FillDays();
    void FillDay(engine::ui::Panel* cell, int day, int row, int today);
    void OnGet();
    void OnDouble();
    // Grants today's rows `times` over from `from`, moves the save a day on and closes.
    void Claim(int times, const engine::ui::Widget* from);
    // Today's claim was made in this opening; a second or late video answer finds it set.
    bool claimed = false;
};
