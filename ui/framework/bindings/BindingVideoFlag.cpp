#include "ui/framework/bindings/BindingVideoFlag.h"

#include <utility>

namespace {

std::function<bool()>& CurrentQuery() {
    static std::function<bool()> query;
    return query;
}

}  // namespace

bool BindingVideoFlag::IsReady() {
    const auto& query = CurrentQuery();
    return query && query();
}

void BindingVideoFlag::SetQuery(std::function<bool()> query) {
    CurrentQuery() = std::move(query);
}
