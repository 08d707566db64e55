/*
 * Holds a list of named pages and which one is selected, with the one before it. The public
 * setters all end in Select, which records the change, lets the parent panel apply it and then
 * fires changed unless the caller asked for silence.
 */
#include "engine/ui/Controller.h"

#include "engine/core/Log.h"
#include "engine/ui/Panel.h"

namespace engine::ui {
namespace {
// Returned by reference for an index without a page, so it has to outlive the call.
const std::string kNoPage;
}

Controller::Controller(Panel* parent, std::string name, std::vector<std::string> pageNames)
    : changed(parent), parent(parent), name(std::move(name)), pages(std::move(pageNames)) {
    if (!pages.empty()) selectedIndex = 0;
}

void Controller::SetSelectedIndex(int index) {
    Select(index, true);
}
void Controller::SetSelectedIndexSilently(int index) {
    Select(index, false);
}

const std::string& Controller::GetSelectedPage() const {
    return GetPageName(selectedIndex);
}

void Controller::SetSelectedPage(const std::string& page) {
    const int index = GetPageIndex(page);
    if (index < 0) {
        Log::Warning("UI controller " + name + " has no page \"" + page + "\"");
        return;
    }
    Select(index, true);
}

void Controller::SetSelectedPageSilently(const std::string& page) {
    const int index = GetPageIndex(page);
    if (index < 0) {
        Log::Warning("UI controller " + name + " has no page \"" + page + "\"");
        return;
    }
    Select(index, false);
}

const std::string& Controller::GetPreviousPage() const {
    return GetPageName(previousIndex);
}

const std::string& Controller::GetPageName(int index) const {
    return index >= 0 && index < GetPageCount() ? pages[index] : kNoPage;
}

// The first match wins, so a later page of the same name can be reached only by index.
int Controller::GetPageIndex(const std::string& page) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (pages[i] == page) return i;
    return -1;
}

void Controller::AddPage(std::string page) {
    pages.push_back(std::move(page));
    // The first page added becomes the selected one, without telling the parent or firing changed.
    if (selectedIndex < 0) selectedIndex = 0;
}

void Controller::ClearPages() {
    pages.clear();
    previousIndex = selectedIndex = -1;
}

void Controller::Select(int index, bool notify) {
    if (index < 0 || index >= GetPageCount()) {
        Log::Warning("UI controller " + name + " has no page index " + std::to_string(index));
        return;
    }
    if (index == selectedIndex) return;
    // Both indexes are set before anyone is told: going from 0 to 2 leaves previous 0 and selected
    // 2. The parent comes before the listeners, so they see the new page applied.
    previousIndex = selectedIndex;
    selectedIndex = index;
    if (parent) parent->ApplyController(this);
    if (notify) changed.Call(this);
}

}  // namespace engine::ui
