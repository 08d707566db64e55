#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

namespace engine::ui {
class Widget;
}
class MainHeChengStateCollect;
class MainLanTuShopWindowCollect;

// The blueprint offer over the level result after a trial run: fragments of the trial car (one
// free, three for a video) on the right, five fragments of the locked car closest to unlocking
// for diamonds on the left, diamonds for another video, and a merge button that leads to the
// garage. Each offer is taken once per opening.
class LanTuShopWindow : public BoundWindow<MainLanTuShopWindowCollect> {
public:
    static constexpr int kVideoFragments = 3;
    static constexpr int kDiamondFragments = 5;

    LanTuShopWindow();
    ~LanTuShopWindow() override;

    void OnShown() override {}
    void OnHide() override {}
    void OnClose() override {}
    void HandleMessage(std::int32_t, const std::any&) override {}

    // The left card's car: the locked car missing the fewest fragments (at least one), else a
    // car of lower quality than `rightCarId` in shuffled order, else any car.
    static int ChooseLeftCar(int rightCarId);
    // Fills a card for a car; true when its fragments are complete.
    bool initCardInfo(MainHeChengStateCollect& card, int carId, bool animate);
    // The state page of a card: "wait", "will" or "canMerge".
    static const char* CardState(int have, int need);

    int leftCarId = -1;
    int rightCarId = 0;

protected:
    void OnPageBuilt() override;

private:
    void OnDirectGet();
    void OnAdFragments();
    void OnDiamondBuy();
    void OnAdDiamonds();
    // Asks a video for an offer not yet `taken`; its success marks it taken and runs `pay`.
    void OfferVideo(const char* placement, bool LanTuShopWindow::*taken, void (LanTuShopWindow::*pay)());
    void PayVideoFragments();
    void PayVideoDiamonds();
    void OnMerge();
    void RefillCards();
    void flyIcon(const engine::ui::Widget* from, const MainHeChengStateCollect& to, int carId);

    // Offers already paid in this opening; a late or second video answer finds them set.
    bool freeTaken = false;
    bool videoFragmentsTaken = false;
    bool diamondsBought = false;
    bool videoDiamondsTaken = false;
};
