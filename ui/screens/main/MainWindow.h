#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/PopupWindowInfo.h"

class CarsPage;
class MainBattlePage;
class MainMainWindowCollect;
class ShopPage;

// The lobby between levels: coin and diamond counters, the settings button and three pages (battle,
// garage, shop) switched by its page controller, each page switching the logic scene and the
// analytics scene behind it. It also runs the lobby popup queue, the red dots, the special-offer
// timer and the tutorial and feature-tip checks.
class MainWindow : public BoundWindow<MainMainWindowCollect> {
public:
    using PopupWindowInfo = ::PopupWindowInfo;

    MainWindow();
    ~MainWindow() override;

    void OnShown() override;
    void OnHide() override;
    void OnBecomeTop() override;
    void OnClose() override;
    void OnSystemBackKey() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // Counters, red dots and the battle page's mode buttons.
    void refresh();
    void RefreshRedPoints();
    // Opens the first queued popup when the battle page shows and the lobby is the top window.
    void CheckPopup();
    // CheckPopup at the next frame, on a timer of the pane.
    void DelayCheckPopup();
    // The special offers' refresh clock; once a second while shown.
    void updateTeJiaLiBaoRefresh();
    // The quality rank of a car quality letter: "D" 1 to "S" 5, 0 for any other.
    static int QualityRank(const std::string& quality);

    const std::vector<PopupWindowInfo>& PopupQueue() const { return needPopupWins; }
    std::string SelectedPage() const;

    std::unique_ptr<MainBattlePage> battlePage;
    std::unique_ptr<CarsPage> carsPage;
    std::unique_ptr<ShopPage> shopPage;

protected:
    void OnPageBuilt() override;

private:
    void OnPageChanged();
    void AddPopupInfo(const PopupWindowInfo& info);
    void CheckGuide();
    void SelectPage(const std::string& page);
    void ShowSelectedPage();
    void SubscribeRedPoints(bool on);

    std::vector<PopupWindowInfo> needPopupWins;
};
