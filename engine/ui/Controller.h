#pragma once

#include <string>
#include <vector>

#include "engine/ui/EventListener.h"

namespace engine::ui {

class Panel;

// A named switch of a component with named pages; children's pageBindings and related buttons follow
// its page. Changing the page through the notifying setters fires changed (data: Controller*).
class Controller {
public:
    Controller(Panel* parent, std::string name, std::vector<std::string> pages);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    const std::string& GetName() const { return name; }
    Panel* GetParent() const { return parent; }

    int GetSelectedIndex() const { return selectedIndex; }
    // Fires changed when the index changes; an index out of range logs and changes nothing.
    void SetSelectedIndex(int index);
    // The same without changed (pageBindings and related buttons still follow).
    void SetSelectedIndexSilently(int index);
    // The name of the selected page, empty when there is none.
    const std::string& GetSelectedPage() const;
    // Fires changed when the page changes; an unknown name logs and changes nothing.
    void SetSelectedPage(const std::string& page);
    void SetSelectedPageSilently(const std::string& page);

    int GetPreviousIndex() const { return previousIndex; }
    const std::string& GetPreviousPage() const;

    int GetPageCount() const { return static_cast<int>(pages.size()); }
    const std::string& GetPageName(int index) const;
    int GetPageIndex(const std::string& page) const;  // -1 when absent
    bool HasPage(const std::string& page) const { return GetPageIndex(page) >= 0; }
    void AddPage(std::string page);
    void ClearPages();

    EventListener changed;

private:
    void Select(int index, bool notify);

    Panel* parent;
    std::string name;
    std::vector<std::string> pages;
    int selectedIndex = -1;
    int previousIndex = -1;
};

}  // namespace engine::ui
