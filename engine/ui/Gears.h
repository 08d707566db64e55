#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

class Controller;
class GObject;

// A gear makes one property of an object follow the pages of a controller of its parent.
class GearBase {
public:
    enum Kind { Display = 0, XY, Size, Look, Text, Icon, Count };

    GearBase(GObject* owner, Controller* controller) : owner(owner), controller(controller) {}
    virtual ~GearBase() = default;
    virtual Kind GetKind() const = 0;
    Controller* GetController() const { return controller; }
    // Sets the owner's property from the controller's current page.
    virtual void Apply() = 0;
    // Records the owner's current property as the value of the current page.
    virtual void UpdateState() = 0;

protected:
    GObject* owner;
    Controller* controller;
};

// Visible only on the listed pages.
class GearDisplay final : public GearBase {
public:
    GearDisplay(GObject* owner, Controller* controller, std::vector<std::string> pages)
        : GearBase(owner, controller), pages(std::move(pages)) {}
    Kind GetKind() const override { return Display; }
    void Apply() override;
    void UpdateState() override {}
    bool IsVisibleOn(const std::string& page) const;

private:
    std::vector<std::string> pages;
};

// One value per page, the owner's own value for pages not listed.
template <class V, GearBase::Kind K>
class GearValues final : public GearBase {
public:
    GearValues(GObject* owner, Controller* controller, std::map<std::string, V> values, V defaultValue)
        : GearBase(owner, controller), values(std::move(values)), defaultValue(std::move(defaultValue)) {}
    Kind GetKind() const override { return K; }
    void Apply() override;
    void UpdateState() override;

private:
    std::map<std::string, V> values;
    V defaultValue;
};

// What the look gear carries per page.
struct GearLookValue {
    float alpha = 1, rotation = 0;
    bool grayed = false, touchable = true;
};

using GearXY = GearValues<Vector2, GearBase::XY>;
using GearSize = GearValues<Vector4, GearBase::Size>;  // width, height, scale x, scale y
using GearLook = GearValues<GearLookValue, GearBase::Look>;
using GearText = GearValues<std::string, GearBase::Text>;
using GearIcon = GearValues<std::string, GearBase::Icon>;

}  // namespace engine::ui
