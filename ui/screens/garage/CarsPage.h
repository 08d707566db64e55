#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
}
class CarAttributeItem;
class CarItem;
class CarRemouldItem;
class MainCarsPageCollect;
class itemItem;

// The garage page of the lobby: the car list, the selected car on the showroom turntable, its
// maintenance, big maintenance, remould, weapon strip, combat power and, for a car not owned, the
// unlock section. A plain object the main menu builds once over its page binding and drives by hand.
class CarsPage {
public:
    explicit CarsPage(MainCarsPageCollect& uis);
    ~CarsPage();
    CarsPage(const CarsPage&) = delete;
    CarsPage& operator=(const CarsPage&) = delete;

    void OnInit();
    void OnShow();
    void OnHide();
    void OnClose();

    // The selected car again without a new model, then the red dots.
    void Refresh();
    void OnUpdateSelect(const CarItem& car, bool reloadModel);
    void RefreshRedPoints();
    // Level-up by coins.
    void baoYang();
    void bigBaoYangUseAd();
    // The big maintenance whose timer ran out: a free level-up.
    void bigBaoYangDirect();
    // The power of a car at its attribute maxima.
    int GetMaxZhanLi(const CarItem& car) const;
    void openPack();
    void OpenCarAttribute();
    void OpenComUpgradeWindow();

    const CarItem* SelectedCar() const { return curCarCfg; }

    MainCarsPageCollect& uis;

private:
    // What the handlers bound in one refresh of the selection act on.
    struct Selection {
        std::int32_t carId = 0;
        int carLevel = 0;  // saved level + 1
        const CarAttributeItem* nextAttribute = nullptr;
        const itemItem* suipianCfg = nullptr;
        int suiPianCount = 0;
        const CarRemouldItem* gaiLiangCfg = nullptr;
    };

    void BuildCarList();
    void SelectCell(int index);
    void ReloadModel(const CarItem& car);
    void FillWeaponStrip(const CarItem& car);
    void FillMaintenance(const CarItem& car);
    void FillRemould(const CarItem& car);
    void StartBigBaoYangTimer(const CarItem& car);
    void GaiLiang();
    void PlayLevelUpEffect();
    // The selected car again without a new model, then the red dots; the handlers' common end.
    void AfterChange();
    // Whether a handler's save change still applies to the selection it was bound in.
    bool StillSelected(std::int32_t carId) const;

    // The maintenance buttons belong to an owned car only; their pages follow the maintenance state
    // alone, so ownership hides them on top.
    void ShowOwnedControls(bool owned);
    // The unlock section of a car not owned, and its handlers.
    void BuildUnlockSection(const CarItem& car);
    // An owned car's page: no unlock way shown, none left bound to a car selected before.
    void ClearUnlockSection();
    void ClearUnlockClicks();
    void BindUnlockWay(const CarItem& car, int way);
    void Merge();
    void VideoUnlock(std::int32_t carId, int keptCount, int needed);
    void BuyFragment(std::int32_t carId);
    void OneLifePassWay();
    void DaFuWengWay();

    engine::Handle<engine::SceneObject> sceneRoot;
    engine::Handle<engine::SceneObject> sceneCarRoot;
    engine::Handle<engine::SceneObject> LevelUpEftRoot;
    const CarItem* curCarCfg = nullptr;
    Selection selection;
    float zlSpeedMult = 0, zlMotorMult = 0, zlDefenseMult = 0, zlMeleeMult = 0, zlLongRangMult = 0;
    // Handlers bound to the page go quiet once it is gone (a video answer may come later).
    std::shared_ptr<engine::ObjectLife> life = std::make_shared<engine::ObjectLife>();
};
