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
#include "gameplay/boss/Boss.h"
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

// The bar hangs over its combatant, frame after frame: a car's over its roof by form, the boss's over
// the point weapons aim at; over anything else it stays where it was put. It always faces back.
TEST_F(AttachmentsTest, TheHitPointBarHangsOverItsCombatant) {
    CarPlayer* host = Host();
    const bossItem* bossRow = ConfigsManager::Instance().bossSet.getList().front();
    Boss* boss = Boss::Spawn(bossRow);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->bulletHitPoint(), boss->GetTransform()) << "the boss model has no hit point";
    auto* bossBar = boss->GetSceneObject()->FindInTree<CarPropsHpBar>();
    ASSERT_NE(bossBar, nullptr);
    Dummy* other = Target({3, 0, 30});
    auto* otherBar = Attach<CarPropsHpBar>("Entities/Other/HpBar", other);
    auto* hostBar = Attach<CarPropsHpBar>("Entities/Other/HpBar", host);
    ASSERT_TRUE(otherBar && hostBar);
    const engine::Vector3 put{7, 1, 2};
    otherBar->bar->SetPosition(put);
    boss->GetTransform()->SetPosition({2, 0, 40});
    const float startZ = host->GetTransform()->GetPosition().z;
    host->Play();
    Seconds(1);
    ASSERT_GT(host->GetTransform()->GetPosition().z, startZ + 1);  // the bars have somewhere to follow
    struct Case {
        const char* what;
        CarPropsHpBar* bar;
        std::function<engine::Vector3()> over;
    };
    const Case cases[] = {
        {"car form", hostBar,
         [&] { return host->GetTransform()->GetPosition() + engine::Vector3(0, 2.5f, 0); }},
        {"boss", bossBar, [&] { return boss->bulletHitPoint()->GetPosition() + engine::Vector3(0, 5, 0); }},
        {"other", otherBar, [&] { return put; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(engine::Vec3::Distance(c.bar->bar->GetPosition(), c.over()), 0.01f);
        EXPECT_LT(engine::Vec3::Distance(c.bar->bar->Forward(), engine::Vec3::back), 1e-4f);
        EXPECT_LT(engine::Vec3::Distance(c.bar->bar->Up(), engine::Vec3::up), 1e-4f);
    }
    host->isRobot = true;
    Frames(1);
    EXPECT_LT(engine::Vec3::Distance(hostBar->bar->GetPosition(),
                                     host->GetTransform()->GetPosition() + engine::Vector3(0, 3.5f, 0)),
              0.01f);
}

// A bar over a standing car is left alone between frames; whatever moves the car, the bar or its
// holder must still show at once, and so must a hit.
TEST_F(AttachmentsTest, TheHitPointBarOverAStandingCarStillShowsEveryChange) {
    CarPlayer* host = Host();
    auto* hpBar = Attach<CarPropsHpBar>("Entities/Other/HpBar", host);
    ASSERT_NE(hpBar, nullptr);
    engine::Transform* bar = hpBar->bar.Get();
    const auto expectOverTheCar = [&] {
        EXPECT_LT(engine::Vec3::Distance(bar->GetPosition(),
                                         host->GetTransform()->GetPosition() + engine::Vector3(0, 2.5f, 0)),
                  0.01f);
        EXPECT_LT(engine::Vec3::Distance(bar->Forward(), engine::Vec3::back), 1e-4f);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the car is put elsewhere",
         [&] {
             host->GetTransform()->SetPosition({4, 0, 9});
         }},
        {"the car is turned",
         [&] {
             host->GetTransform()->SetEulerAngles({0, 40, 0});
         }},
        {"the bar is moved by hand",
         [&] {
             bar->SetPosition({0, -7, 0});
         }},
        {"the bar is turned by hand",
         [&] {
             bar->SetEulerAngles({0, 90, 0});
         }},
        {"the bar's holder is moved",
         [&] {
             bar->GetParent()->SetLocalPosition({1, 1, 1});
         }},
    };
    Frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frames(2);
        expectOverTheCar();
        c.change();
        Frames(1);
        expectOverTheCar();
    }
    host->maxHP(100);
    host->hp(40);
    host->onGetHurt(60);
    Seconds(0.5f);
    EXPECT_TRUE(bar->GetSceneObject()->ActiveFlag());
    EXPECT_NEAR(bar->GetLocalScale().x, 0.4f, 0.01f);
    expectOverTheCar();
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
