#include <gtest/gtest.h>

#include "gameplay/cars/CarShow.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

class CarShowTest : public CarFixture {};

// The display car becomes a robot 3.5 s after it is set up, a car again at 11.5 s, and changes
// form every 8 s after that.
TEST_F(CarShowTest, TheDisplayCarChangesFormOnItsRhythm) {
    Road();
    CarShow* show = Build<CarShow>(1001);
    ASSERT_NE(show, nullptr);
    struct Mark {
        float at;  // seconds since set-up
        bool robot;
    };
    const Mark marks[] = {{3.4f, false},  {3.6f, true},  {11.4f, true}, {11.6f, false},
                          {19.4f, false}, {19.6f, true}, {27.4f, true}, {27.6f, false}};
    float now = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.at);
        Run(m.at - now);
        now = m.at;
        EXPECT_EQ(show->isRobot, m.robot);
    }
}

}  // namespace
}  // namespace cars_test
