#pragma once

#include <string>
#include <string_view>

#include "channel/ads/AdSdkManager.h"
#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Loader;
}  // namespace engine::ui

// What the daily-event windows share: the ad manager's bookkeeping when one shows or hides, and
// the 3D stage behind a loader (the trial-car window borrows it too).
class DailyWindowSupport {
public:
    DailyWindowSupport() = delete;

    // Shown: the analytics scene, the game-club button hidden, an interstitial offered; with
    // `firstShowOnly` the run's first showing only clears the ad manager's first-showing flag.
    static void AdsOnShown(AdSdkManager::SceneName scene, bool firstShowOnly = false);
    // Hidden: back to the main analytics scene, the game-club button shown, an interstitial offered;
    // with `interBeforeScene` the interstitial is asked while the window's scene is still current.
    static void AdsOnHidden(bool interBeforeScene = false);

    // A 3D stage from an object template, placed at `position` away from the level, whose child
    // "MainCamera" draws into the picture that `loader` shows. None when the template is missing;
    // a stage without a camera texture is kept and logged under `who`.
    static engine::SceneObject* BuildStage(const std::string& templatePath, const engine::Vector3& position,
                                           engine::ui::Loader* loader, std::string_view who);
};
