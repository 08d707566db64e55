#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "foundation/save/Archive.h"
#include "gameplay/board/DaFuWengScene.h"
#include "gameplay/board/ShaiZi.h"
#include "tests/gameplay/board/BoardFixture.h"

namespace {

// The board entered, with dice of the test's own making.
class DiceBoardTest : public testing_support::BoardFixture {
protected:
    // A die of our own in the dice scene: faces named by count at the given heights, a body that
    // floats where it is put, the board waiting for it to settle.
    ShaiZi* MakeDie(const std::vector<std::pair<std::string, float>>& faces) {
        engine::SceneObject* die = engine::SceneObject::Create("die");
        die->GetTransform()->SetParent(Board()->saiziSceneRoot.Get());
        die->GetTransform()->SetLocalPosition({0, 2, 0});
        for (const auto& [name, height] : faces) {
            engine::SceneObject* face = engine::SceneObject::Create(name);
            face->GetTransform()->SetParent(die->GetTransform());
            face->GetTransform()->SetLocalPosition({0, height, 0});
        }
        auto* body = die->AddComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        auto* shaiZi = die->AddComponent<ShaiZi>();
        Board()->SetState(DaFuWengState::UseShaiZi);
        return shaiZi;
    }
};

// The die reads once it has slept 11 frames in all, however often it woke between; of two faces
// at the same height the earlier child is the one on top.
TEST_F(DiceBoardTest, TheDieReadsTheTopFaceOnItsEleventhSleepingFrame) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, float>> faces;
        int count;
    };
    const Case cases[] = {
        {"highest face", {{"1", -0.5f}, {"5", 0.5f}, {"2", 0.1f}, {"6", -0.1f}}, 5},
        {"tie keeps the earlier", {{"1", -0.5f}, {"4", 0.5f}, {"2", 0.5f}, {"3", 0.1f}}, 4},
        {"tie the other way", {{"6", -0.5f}, {"2", 0.5f}, {"4", 0.5f}, {"3", 0.1f}}, 2},
    };
    ASSERT_NO_FATAL_FAILURE(EnterBoard({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int from = RobotCell();
        ShaiZi* die = MakeDie(c.faces);
        const engine::Handle<ShaiZi> handle(die);
        engine::RigidBody* body = die->rigid.Get();
        ASSERT_NE(body, nullptr);
        Frames(1);  // the body enters the physics world
        // Four sleeping frames, awake for three, then six more: ten in all, still unread.
        body->Sleep();
        Frames(4);
        body->WakeUp();
        body->SetVelocity({0, 0.01f, 0});
        Frames(3);
        ASSERT_FALSE(body->IsSleeping());
        body->Sleep();
        Frames(6);
        ASSERT_TRUE(handle);
        EXPECT_EQ(Board()->GetState(), DaFuWengState::UseShaiZi);
        Frames(1);
        EXPECT_FALSE(handle);
        EXPECT_EQ(Board()->GetState(), DaFuWengState::Move);
        ASSERT_TRUE(RunUntil(DaFuWengState::Play));
        EXPECT_EQ(RobotCell(), from + c.count);
    }
}

// However the draw falls, a teleport lands on one of the other 27 cells and the robot stays there.
TEST_F(DiceBoardTest, ATeleportNeverLandsOnTheCellItStartsFrom) {
    constexpr int kTeleportCell = 10;
    // No chest in the way: its window would hold every landing on it.
    ASSERT_NO_FATAL_FAILURE(
        EnterBoard({{kTeleportCell, kTeleportRow}, {DaFuWengScene::BigBaoXiangGrid, kEmptyRow}}));
    const dafuwenGridItem* teleport = Archive::GetDaFuWengGridData(kTeleportCell);
    ASSERT_NE(teleport, nullptr);
    ASSERT_EQ(teleport->type(), DaFuWengGridType::Teleport);
    std::vector<bool> landed(DaFuWengScene::GridCount + 1, false);
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        PutRobotOn(kTeleportCell);
        Archive::SetDaFuWengGridToItemCfgId(kTeleportCell, kTeleportRow);
        engine::Random::Seed(seed);
        Board()->TriggerEvent(*teleport);
        // Were it to land where it started, the cell now runs nothing and the robot would stay.
        Archive::SetDaFuWengGridToEmptyGrid(kTeleportCell);
        ASSERT_TRUE(RunUntil(DaFuWengState::Play));
        EXPECT_NE(RobotCell(), kTeleportCell);
        EXPECT_EQ(Archive::GetDaFuWengHostLastGridIndex(), RobotCell());
        landed[static_cast<std::size_t>(RobotCell())] = true;
    }
    // The draw reaches both ends of the ring: the cell right after and the cell right before.
    EXPECT_TRUE(landed[kTeleportCell + 1]);
    EXPECT_TRUE(landed[kTeleportCell - 1]);
}

}  // namespace
