#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/ui/PageBindings.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/WidgetTweens.h"

namespace engine::ui {

// The parsed form of a package file (see engine/ui/FORMAT.md). Read once when the package is
// added; every instance is built from it.

struct RelationDesc {
    std::string target;                       // empty: the parent
    std::vector<std::pair<Pin, bool>> types;  // type, percent
};

struct PageBindingDesc {
    PageBinding::Kind kind = PageBinding::Display;
    std::string controller;
    std::vector<std::string> pages;  // display page binding
    nlohmann::json values;           // value pageBindings: page name -> value
};

struct ChildDesc {
    std::string name;
    std::string kind;  // as written
    WidgetKind type = WidgetKind::Component;
    std::string src;  // package item (name, or "pkg://..." URL) for component kinds
    std::string srcPackage;
    Vector2 position{0, 0};
    Vector2 size{0, 0};
    bool hasSize = false;
    Vector2 pivot{0, 0};
    bool placeAtPivot = false;
    Vector2 scale{1, 1};
    float rotation = 0;
    float alpha = 1;
    bool visible = true;
    bool touchable = true;
    bool greyed = false;
    int sortingOrder = 0;
    std::string customData;
    std::vector<RelationDesc> relations;
    std::vector<PageBindingDesc> pageBindings;
    nlohmann::json props;  // the kind-specific fields
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

enum class StepKind {
    Position,
    Size,
    Scale,
    Pivot,
    Alpha,
    Rotation,
    Color,
    Visible,
    Text,
    Icon,
    Sound,
    Transition
};

struct TransitionItemDesc {
    float time = 0;
    std::string target;  // child name; empty: the component itself
    StepKind type = StepKind::Position;
    bool tween = false;
    float duration = 0;
    EaseType ease = EaseType::QuadOut;
    int repeat = 0;
    bool yoyo = false;
    Vector4 from{0, 0, 0, 0};
    Vector4 to{0, 0, 0, 0};  // the value of an instant numeric item
    std::string text;        // text, icon, sound or transition name
    bool flag = true;        // visible
    int times = 1;           // nested transition plays
};

struct TransitionDesc {
    std::string name;
    bool autoPlay = false;
    int autoRepeat = 1;
    float autoDelay = 0;
    std::vector<TransitionItemDesc> items;
};

struct ComponentDesc {
    std::string packageId;  // the package its children's items are looked up in
    Vector2 size{0, 0};
    WidgetKind extension = WidgetKind::Component;
    bool opaque = true;
    OverflowType overflow = OverflowType::Visible;
    ScrollType scroll = ScrollType::Vertical;
    Vector4 margin{0, 0, 0, 0};
    std::string customData;
    std::vector<ControllerDesc> controllers;
    std::vector<ChildDesc> children;
    std::vector<TransitionDesc> transitions;
    nlohmann::json extensionProps;  // "button", "label", "progressBar" or "picker" object
};

}  // namespace engine::ui
