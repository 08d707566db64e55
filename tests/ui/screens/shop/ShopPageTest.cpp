/*
 * Checks the weighted draw of the shop's refreshing offers against small tables built in memory.
 * LoadOffers must run first, since it puts the rows into the ConfigsManager singleton, and the
 * random generator is seeded before each draw so that results repeat.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "tools/designc/BlobWriter.h"
#include "ui/screens/shop/ShopPage.h"

namespace {

// Replaces the refreshing offers by rows of these weights, ids 1, 2, 3... in order.
void LoadOffers(const std::vector<int>& weights) {
    BlobWriter w;
    w.BeginSection(limitTimeRefreshRewardSet::kTableId, static_cast<std::int32_t>(weights.size()));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Ids are one-based: weights[0] becomes id 1. The fields go out without names, so their
        // order is the row's layout, with the weight last.
        w.WriteInt(static_cast<std::int32_t>(i + 1));
        w.WriteUTF("");
        w.WriteUTF("");
        w.WriteInt(0);
        w.WriteInt(0);
        w.WriteListInt({});
        w.WriteInt(1);
        w.WriteInt(0);
        w.WriteInt(weights[i]);
    }
    w.EndSection();
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(ConfigsManager::Instance().loadAll(w.Bytes()));
}

TEST(ShopPageDrawTest, FourDrawsByWeightTakeEachRowAtMostOnceAndNeverAWeightlessOne) {
    struct Case {
        std::vector<int> weights;
        std::set<int> allowed;
        std::size_t kept;
    };
    // In the second case only ids 2 and 4 have weight, so four draws keep two rows; in the last,
    // six weighted rows leave exactly four.
    const Case cases[] = {
        {{1, 1, 2}, {1, 2, 3}, 3},     // fewer rows than draws: every row once
        {{0, 3, 0, 2, 0}, {2, 4}, 2},  // weight 0 is never drawn
        {{0, 0}, {}, 0},               // nothing to draw
        {{}, {}, 0},                   // an empty table
        {{5, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}, 4},
    };
    for (const Case& c : cases) {
        LoadOffers(c.weights);
        for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
            engine::Random::Seed(seed);
            const std::vector<int> drawn = ShopPage::randomLimitTimeRefresh();
            EXPECT_EQ(drawn.size(), c.kept) << "seed " << seed;
            const std::set<int> distinct(drawn.begin(), drawn.end());
            EXPECT_EQ(distinct.size(), drawn.size());
            for (int id : drawn) EXPECT_TRUE(c.allowed.count(id)) << id;
            // The same seed draws the same offers in the same order.
            engine::Random::Seed(seed);
            EXPECT_EQ(ShopPage::randomLimitTimeRefresh(), drawn);
        }
    }
}

TEST(ShopPageDrawTest, AHeavyRowLeadsMostDraws) {
    LoadOffers({97, 1, 1, 1});
    // Row 1 holds 97 of the total weight of 100, so about 194 of 200 first draws should be its
    // own; the bound of 170 leaves room for chance.
    int heavyFirst = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        if (ShopPage::randomLimitTimeRefresh().front() == 1) ++heavyFirst;
    }
    EXPECT_GT(heavyFirst, 170);
}

}  // namespace
