#pragma once

#include <any>
#include <cstdint>

#include "engine/core/Object.h"
#include "ui/framework/BoundWindow.h"

namespace engine {
class SceneObject;
}
class MainTryOutWindowCollect;

// The trial-car offer from the lobby's popup queue: the car turning on a small 3D stage, its name,
// the trial reward and the trial-run progress. Trying it (free the very first time on the device,
// by video after that) counts a run, pays the reward every few runs, closes the window and has the
// level runtime rebuild the player car as the trial car.
class TryOutWindow : public BoundWindow<MainTryOutWindowCollect> {
public:
    static constexpr const char* kStageTemplate = "TryOutSceneRoot";
    static constexpr const char* kFirstTryOutKey = "FirstTryOut";

    TryOutWindow();
    ~TryOutWindow() override;

    void OnShown() override;
    void OnHide() override;
    void OnClose() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // Free on the first offer, after a video otherwise.
    void TryOut();

    engine::Handle<engine::SceneObject> sceneRoot;
    engine::Handle<engine::SceneObject> sceneCarRoot;
    int carId = 0;
    bool isFirst = true;

protected:
    void OnPageBuilt() override;

private:
    void Offer(int id);
    void TryOutPaid();

    // Set by the one trial that counts; a second or late video answer finds it.
    bool tried = false;
};
