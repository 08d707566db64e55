#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

class Controller;
class Widget;

// A page binding makes one property of an object follow the pages of a controller of its parent.
class PageBinding {
public:
    enum Kind { Display = 0, XY, Size, Look, Text, Icon, Count };

    PageBinding(Widget* owner, Controller* controller) : owner(owner), controller(controller) {}
    virtual ~PageBinding() = default;
    virtual Kind GetKind() const = 0;
    Controller* GetController() const { return controller; }
    // Sets the owner's property from the controller's current page.
    virtual void Apply() = 0;
    // Records the owner's current property as the value of the current page.
    virtual void UpdateState() = 0;

protected:
    Widget* owner;
    Controller* controller;
};

// Visible only on the listed pages.
class PageDisplay final : public PageBinding {
public:
    PageDisplay(Widget* owner, Controller* controller, std::vector<std::string> pages)
        : PageBinding(owner, controller), pages(std::move(pages)) {}
    Kind GetKind() const override { return Display; }
    void Apply() override;
    void UpdateState() override {}
    bool IsVisibleOn(const std::string& page) const;

private:
    std::vector<std::string> pages;
};

// One value per page, the owner's own value for pages not listed.
template <class V, PageBinding::Kind K>
class PageValues final : public PageBinding {
public:
    PageValues(Widget* owner, Controller* controller, std::map<std::string, V> values, V defaultValue)
        : PageBinding(owner, controller), values(std::move(values)), defaultValue(std::move(defaultValue)) {}
    Kind GetKind() const override { return K; }
    void Apply() override;
    void UpdateState() override;

private:
    std::map<std::string, V> values;
    V defaultValue;
};

// What the look page binding carries per page.
struct PageLookValue {
    float alpha = 1, rotation = 0;
    bool greyed = false, touchable = true;
};

using PageXY = PageValues<Vector2, PageBinding::XY>;
using PageSize = PageValues<Vector4, PageBinding::Size>;  // width, height, scale x, scale y
using PageLook = PageValues<PageLookValue, PageBinding::Look>;
using PageText = PageValues<std::string, PageBinding::Text>;
using PageIcon = PageValues<std::string, PageBinding::Icon>;

}  // namespace engine::ui
