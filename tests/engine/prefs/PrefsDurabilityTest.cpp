#include <cstdint>
#include <memory>
#include <string>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/KilledWriter.h"

namespace {

using engine::PrefsStore;
using prefs_test::PrefsFixture;

// Every Save that returned in a process killed mid-stream must be in the file afterwards.
TEST_F(PrefsFixture, SavesThatReturnedSurviveSigkill) {
    std::unique_ptr<PrefsStore> store;
    const auto run =
        testing_support::RunWriterUntilKilled([&] { store = std::make_unique<PrefsStore>(path); },
                                              [&](std::int32_t i) {
                                                  store->SetInt("k" + std::to_string(i), i);
                                                  store->SetInt("last", i);
                                                  return store->Save();
                                              },
                                              60);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    const std::int32_t last = run.lastReturned;

    PrefsStore& s = Reopen();
    EXPECT_GE(s.GetInt("last", -1), last);
    for (std::int32_t i = 0; i <= last; ++i) ASSERT_EQ(s.GetInt("k" + std::to_string(i), -1), i) << i;
    // The file is still writable after the crash.
    s.SetInt("after", 1);
    EXPECT_TRUE(s.Save());
}

}  // namespace
