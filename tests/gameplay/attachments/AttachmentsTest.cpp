#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/TextMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/design_tables/LevelSet.h"
#include "foundation/save/Archive.h"
#include "gameplay/attachments/AttachmentComponents.h"
#include "gameplay/attachments/CarPropsDiamond.h"
#include "gameplay/attachments/CarPropsHpBar.h"
#include "gameplay/attachments/CarRankBar.h"
#include "tests/gameplay/weapons/WeaponFixture.h"

namespace {
using weapons_test::Dummy;

class AttachmentsTest : public weapons_test::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        RegisterAttachmentComponents();
    }

    template <class T>
    T* Attach(const char* path, Actor* on) {
        engine::SceneObject* copy = ResHelper::Instantiate(path);
        copy->GetTransform()->SetParent(on->GetTransform(), false);
        return copy->GetComponent<T>();
    }

    int Flying() const {
        int n = 0;
        std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* go) {
            n += go->GetName() == "Diamonds";
            for (const auto& child : go->Children()) walk(child.get());
        };
        walk(runtime->GetSceneObject());
        return n;
    }
};

const LevelItem* RowOfType(LevelType type) {
    for (const LevelItem* row : ConfigsManager::Instance().LevelSet.getList())
        if (row->type() == type) return row;
    return nullptr;
}

// Up to 25 diamonds fly to the player's car and all of the count is credited: to the level's counter
// on a diamond-reward level, to the save elsewhere. The player's own death credits nothing.
TEST_F(AttachmentsTest, ADyingCarScattersDiamondsAndCreditsThemAtOnce) {
    struct Case {
        int count;
        LevelType level;
        bool hostDies;
        int flying;
        int toLevel;
        int toSave;
    };
    const Case cases[] = {
        {40, LevelType::Normal, false, 25, 0, 40},
        {10, LevelType::DiamondReward, false, 10, 10, 0},
        {10, LevelType::Normal, true, 0, 0, 0},
    };
    CarPlayer* host = Host();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        runtime->levelCfg = RowOfType(c.level);
        ASSERT_NE(runtime->levelCfg, nullptr);
        runtime->statistics->curLevelGetDiamond = 0;
        Actor* dying = c.hostDies ? static_cast<Actor*>(host) : Target({0, 0, 20});
        auto* burst = Attach<CarPropsDiamond>("Entities/Other/DiamondBurst", dying);
        ASSERT_NE(burst, nullptr);
        burst->count = c.count;
        Frames(1);
        const int saved = Archive::GetDiamond();
        dying->onCarDead();
        EXPECT_EQ(runtime->statistics->curLevelGetDiamond, c.toLevel);
        EXPECT_EQ(Archive::GetDiamond() - saved, c.toSave);
        EXPECT_EQ(Flying(), c.flying);
        Seconds(0.9f);
        // Flying ones now ride on the player's car, and all are gone after their flight.
        Seconds(1.0f);
        EXPECT_EQ(Flying(), 0);
        if (!c.hostDies)
            engine::Object::DestroyAtOnce(dying->GetSceneObject());
        else
            engine::Object::DestroyAtOnce(burst->GetSceneObject());
    }
}

// The player's bar is green, every other red; hidden until a hit, it shows the clamped share of hit
// points and hides 3 s after the newest hit, unless it always shows.
TEST_F(AttachmentsTest, TheHitPointBarPopsUpAfterEachHit) {
    CarPlayer* host = Host();
    Dummy* enemy = Target({0, 0, 20});
    auto* hostBar = Attach<CarPropsHpBar>("Entities/Other/HpBar", host);
    auto* enemyBar = Attach<CarPropsHpBar>("Entities/Other/HpBar", enemy);
    ASSERT_NE(enemyBar, nullptr);
    Frames(1);
    const auto tint = [](CarPropsHpBar* bar) {
        return bar->bar->GetChild(0)
            ->GetSceneObject()
            ->GetComponent<engine::Renderer>()
            ->GetMaterial()
            ->GetColor("_TintColor");
    };
    EXPECT_EQ(tint(hostBar), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(tint(enemyBar), (engine::Color{1, 0, 0, 1}));
    engine::SceneObject* shown = enemyBar->bar->GetSceneObject();
    EXPECT_FALSE(shown->ActiveFlag());

    enemy->hp(30);
    enemy->onGetHurt(70);
    EXPECT_TRUE(shown->ActiveFlag());
    Seconds(0.5f);
    EXPECT_NEAR(enemyBar->bar->GetLocalScale().x, 0.3f, 0.01f);
    EXPECT_NEAR(enemyBar->bar->GetPosition().y, enemy->GetTransform()->GetPosition().y, 5);
    Seconds(2);
    enemy->hp(-10);
    enemy->onGetHurt(40);  // a newer hit keeps it up 3 s from now
    Seconds(2);
    EXPECT_TRUE(shown->ActiveFlag());
    EXPECT_NEAR(enemyBar->bar->GetLocalScale().x, 0, 0.01f);
    Seconds(1.2f);
    EXPECT_FALSE(shown->ActiveFlag());

    enemyBar->alwaysShow = true;
    enemy->onGetHurt(1);
    Seconds(4);
    EXPECT_TRUE(shown->ActiveFlag());
}

TEST_F(AttachmentsTest, TheRankNumberShowsEachRankAssignment) {
    Host();
    Dummy* enemy = Target({0, 0, 20});
    auto* bar = Attach<CarRankBar>("Entities/Other/RankBar", enemy);
    ASSERT_NE(bar, nullptr);
    Frames(1);
    enemy->rank(3);
    EXPECT_EQ(bar->textObj->GetText(), "3");
    runtime->UpdateRank();
    EXPECT_EQ(bar->textObj->GetText(), "1");
}

}  // namespace
