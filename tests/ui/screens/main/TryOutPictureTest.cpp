// What the trial-car offer draws of its 3D stage: the stage camera's target, shown in the window's
// scene loader, drawn by that camera every frame while the window is open.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Loader.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/window/SceneWalk.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/main/LobbyScreenFixture.h"
#include "tests/ui/screens/main/QuadBox.h"
#include "ui/framework/bindings/MainTryOutWindowCollect.h"
#include "ui/screens/main/TryOutWindow.h"

namespace {

struct CameraQuad {
    engine::ui::Rect box;
    const engine::RenderTexture* target = nullptr;  // compared only: the list that held it is gone
};

// Every quad of the interface that shows a camera's target.
std::vector<CameraQuad> CameraQuads() {
    const engine::ui::DrawList list = engine::ui::BuildDrawList(
        *engine::ui::RootPanel::Get(), static_cast<int>(engine::ui::Stage::ScreenWidth()),
        static_cast<int>(engine::ui::Stage::ScreenHeight()));
    std::vector<CameraQuad> quads;
    for (const engine::ui::DrawBatch& batch : list.batches) {
        if (batch.texture.kind != engine::ui::DrawTexture::Kind::CameraTarget) continue;
        const auto& v = batch.triangles;
        for (std::size_t q = 0; q + 6 <= v.size(); q += 6)
            quads.push_back(
                {QuadBox(v, q), list.cameraTargets.at(static_cast<std::size_t>(batch.texture.page)).get()});
    }
    return quads;
}

class TryOutPictureTest : public LobbyScreenFixture {
protected:
    TryOutWindow* OpenOffer() {
        for (const CarItem* car : Tables().CarSet.getList())
            if (!Archive::HaveCar(car->id())) {
                Ui().OpenWithMsg("TryOutWindow", UILayer::HUD1, 1, car->id());
                Frames(30);  // the window's opening transition settles
                auto* window = dynamic_cast<TryOutWindow*>(Ui().GetWindow("TryOutWindow"));
                return window && window->uis ? window : nullptr;
            }
        ADD_FAILURE() << "every car is owned";
        return nullptr;
    }
};

TEST_F(TryOutPictureTest, TheSceneLoaderShowsTheStageCameraUntilTheWindowCloses) {
    OpenLobby();
    TryOutWindow* window = OpenOffer();
    ASSERT_NE(window, nullptr);
    engine::SceneObject* stage = window->sceneRoot.Get();
    ASSERT_NE(stage, nullptr);
    engine::SceneObject* cameraObject = ResHelper::FindObjectByNameInAllChildren(stage, "MainCamera");
    ASSERT_NE(cameraObject, nullptr);
    const auto* camera = cameraObject->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const std::weak_ptr<engine::RenderTexture> target = camera->GetTargetTexture();
    ASSERT_FALSE(target.expired());

    // The loader's drawn rectangle shows the stage camera's target, and nothing else does.
    const engine::ui::Loader* loader = window->uis->sceneLoader.Get();
    const engine::ui::Rect content = loader->GetContentRect();
    ASSERT_GT(content.width, 0);
    const engine::Vector2 a = loader->LocalToGlobal({content.x, content.y}),
                          b = loader->LocalToGlobal({content.XMax(), content.YMax()});
    const std::vector<CameraQuad> quads = CameraQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].target, target.lock().get());
    EXPECT_NEAR(quads[0].box.x, a.x, 0.5f);
    EXPECT_NEAR(quads[0].box.y, a.y, 0.5f);
    EXPECT_NEAR(quads[0].box.XMax(), b.x, 0.5f);
    EXPECT_NEAR(quads[0].box.YMax(), b.y, 0.5f);

    // The stage camera drew into that target in the frame that just ended, as a window would draw it.
    {
        const engine::SceneFrame frame = engine::SceneWalk::Collect();
        EXPECT_TRUE(std::any_of(frame.cameras.begin(), frame.cameras.end(),
                                [&](const engine::SceneCameraView& v) { return v.target == target.lock(); }));
    }

    const engine::Handle<engine::SceneObject> gone(stage);
    Ui().Close("TryOutWindow");
    Frames(30);
    EXPECT_FALSE(Ui().IsOpen("TryOutWindow"));
    EXPECT_FALSE(gone);
    EXPECT_TRUE(target.expired()) << "the stage and its camera go with the window";
    EXPECT_TRUE(CameraQuads().empty());
}

}  // namespace
