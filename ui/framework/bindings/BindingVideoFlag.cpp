/*
 * Holds one process-wide query and runs it on each call, so the answer is not cached.
 */
#include "ui/framework/bindings/BindingVideoFlag.h"

#include <utility>
#include "engine/core/ProcessState.h"

namespace {

std::function<bool()>& CurrentQuery() {
    static std::function<bool()> query;
    return query;
}

[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { CurrentQuery() = nullptr; });

}  // namespace

bool BindingVideoFlag::IsReady() {
    const auto& query = CurrentQuery();
    // The empty test comes first because calling an empty std::function throws.
    return query && query();
}

void BindingVideoFlag::SetQuery(std::function<bool()> query) {
    CurrentQuery() = std::move(query);
}
