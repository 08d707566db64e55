#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/detail/IdSet.h"

namespace {

using engine::physics_detail::IdSet;

// The flush works through waiting colliders and bodies in id order, each once, however they were
// marked: the order of the library calls it makes depends on it.
TEST(IdSetTest, IdsComeOutOnceEachInIdOrder) {
    struct Case {
        const char* name;
        std::vector<int> added;
        std::vector<int> removed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"out of order", {9, 2, 5}, {}, {2, 5, 9}},
        {"marked twice", {4, 4, 1, 4}, {}, {1, 4}},
        {"one removed", {3, 8, 6}, {8}, {3, 6}},
        {"removing what is not there", {3}, {7, 3, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdSet set;
        for (int id : c.added) set.Add(id);
        for (int id : c.removed) set.Remove(id);
        EXPECT_EQ(std::vector<int>(set.begin(), set.end()), c.expected);
        EXPECT_EQ(set.Empty(), c.expected.empty());
    }
}

}  // namespace
