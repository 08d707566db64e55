// What the window shows of the dice board: the cells, the robots and a thrown die must reach the
// picture through the cameras the engine drew, in their order, as the window renderer walks them.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/window/SceneWalk.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/board/DaFuWengScene.h"
#include "gameplay/board/ShaiZi.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "tests/game_support/GameFixture.h"

namespace {

using namespace engine;

bool CoversWindow(const SceneCameraView& camera) {
    const Rect& r = camera.pixelRect;
    return !camera.target && r.x <= 0 && r.y <= 0 && r.x + r.width >= static_cast<float>(Screen::Width()) &&
           r.y + r.height >= static_cast<float>(Screen::Height());
}

// The cameras whose picture is left in the window: one that clears the whole window to a colour
// wipes out what the cameras before it drew.
std::vector<const SceneCameraView*> ShownCameras(const SceneFrame& frame) {
    std::vector<const SceneCameraView*> shown;
    for (const SceneCameraView& camera : frame.cameras) {
        if (camera.target) continue;
        const bool wipes = camera.backdrop == Backdrop::Sky || camera.backdrop == Backdrop::Color;
        if (wipes && CoversWindow(camera)) shown.clear();
        shown.push_back(&camera);
    }
    return shown;
}

// Whether a point of `layer` lands inside a shown camera's picture, within its depth range.
bool Seen(const SceneFrame& frame, const Vector3& world, int layer) {
    for (const SceneCameraView* camera : ShownCameras(frame)) {
        if (layer >= 0 && layer < 32 && (camera->cullingMask & (1 << layer)) == 0) continue;
        const Vector4 clip = camera->projection * camera->view * Vector4(world, 1);
        if (clip.w <= 0) continue;
        const Vector3 ndc = Vector3(clip) / clip.w;
        if (std::abs(ndc.x) <= 1 && std::abs(ndc.y) <= 1 && std::abs(ndc.z) <= 1) return true;
    }
    return false;
}

// How many of the renderers under `root` the frame holds as solids that a shown camera sees.
int SeenSolidsUnder(const SceneFrame& frame, const SceneObject* root) {
    int seen = 0;
    for (const MeshRenderer* r : root->CollectInTree<MeshRenderer>()) {
        const Matrix4 model = r->GetTransform()->LocalToWorldMatrix();
        for (const SceneSolid& solid : frame.solids)
            if (solid.model == model && Seen(frame, Vector3(model[3]), solid.layer)) {
                ++seen;
                break;
            }
    }
    return seen;
}

class BoardSceneDrawTest : public testing_support::GameFixture {
protected:
    static DaFuWengScene* Board() { return DaFuWengScene::Singleton(); }
};

TEST_F(BoardSceneDrawTest, TheWindowShowsTheCellsTheRobotsAndTheRollingDie) {
    ASSERT_NE(Boot(), nullptr);
    LogicSceneManager::Singleton().EnterScene("DaFuWengScene");
    Seconds(2.5f);  // the cells are placed one by one, the robot after the last
    ASSERT_NE(Board(), nullptr);
    ASSERT_EQ(Board()->GetState(), DaFuWengState::Play);
    ASSERT_TRUE(Board()->host);

    SceneFrame frame = SceneWalk::Collect();
    ASSERT_FALSE(ShownCameras(frame).empty());
    for (int cell = 1; cell <= DaFuWengScene::GridCount; ++cell) {
        const Transform* t = Board()->GridTransform(cell);
        ASSERT_NE(t, nullptr) << cell;
        EXPECT_GT(SeenSolidsUnder(frame, t->GetSceneObject()), 0) << "cell " << cell;
    }
    EXPECT_GT(SeenSolidsUnder(frame, Board()->host->GetSceneObject()), 0) << "the player's robot";
    int enemies = 0;
    for (int cell = 1; cell <= DaFuWengScene::GridCount; ++cell)
        if (const CarDaFuWeng* enemy = Board()->EnemyOn(cell)) {
            ++enemies;
            EXPECT_GT(SeenSolidsUnder(frame, enemy->GetSceneObject()), 0) << "the enemy on cell " << cell;
        }
    EXPECT_GT(enemies, 0) << "a new board places enemies";

    // A thrown die shows over the board while it rolls, and the board stays in the picture.
    Board()->ZhiDingShaiZi(3);
    Frames(20);
    ASSERT_EQ(Board()->GetState(), DaFuWengState::UseShaiZi);
    const Transform* dice = Board()->saiziSceneRoot.Get();
    ASSERT_NE(dice, nullptr);
    ASSERT_GT(dice->ChildCount(), 0);
    frame = SceneWalk::Collect();
    int seenDice = 0;
    for (int i = 0; i < dice->ChildCount(); ++i)
        if (const SceneObject* die = dice->GetChild(i)->GetSceneObject(); die->GetComponent<ShaiZi>())
            seenDice += SeenSolidsUnder(frame, die);
    EXPECT_GT(seenDice, 0) << "the die";
    EXPECT_GT(SeenSolidsUnder(frame, Board()->GridTransform(1)->GetSceneObject()), 0)
        << "cell 1 behind the die";
    EXPECT_GT(SeenSolidsUnder(frame, Board()->host->GetSceneObject()), 0) << "the robot behind the die";
}

}  // namespace
