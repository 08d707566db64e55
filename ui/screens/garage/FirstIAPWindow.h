#pragma once

#include <memory>
#include <string>

#include "foundation/design_tables/DesignEnums.h"
#include "ui/framework/bindings/MainFirstIAPWindowCollect.h"
#include "ui/screens/garage/PanelWindow.h"

namespace engine::ui {
class ListView;
}

// The first-purchase gift: one purchase, then a gift to claim on each of three days.
class FirstIAPWindow final : public PanelWindow<MainFirstIAPWindowCollect> {
public:
    FirstIAPWindow() : PanelWindow("FirstIAPWindow") {}

    void OnShown() override { SetAdScene(AdSdkManager::SceneName::newUserPay); }
    void OnHide() override { SetAdScene(AdSdkManager::SceneName::main); }
    void OnClose() override;

    // Shows the claimed days and whether today's gift can be claimed.
    void Refresh();
    // Grants the gift of the next claimed day, from day 1 to day 3.
    void Claim();

protected:
    void OnPageBuilt() override;

private:
    void FillRewardList(engine::ui::ListView* list, AnythingId dayRow);
};
