#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"

namespace {

// Every suite starts from a fresh process's state, so a suite passes alone, in any order and when
// the whole binary runs twice in one process (--gtest_repeat=2); state that is not registered for
// the reset shows up as a failure of the second run.
class ProcessStateReset final : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { engine::ProcessState::ResetAll(); }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return true;
}();

}  // namespace
