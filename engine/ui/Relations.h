#pragma once

#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class Widget;

// The relations of one object to its targets. A target is the parent (positions follow its size
// only) or a sibling (positions follow its moves and its size).
class Relations {
public:
    explicit Relations(Widget* owner) : owner(owner) {}
    ~Relations();
    Relations(const Relations&) = delete;
    Relations& operator=(const Relations&) = delete;

    void Add(Widget* target, Pin type, bool percent = false);
    void Remove(Widget* target, Pin type);
    bool Contains(const Widget* target) const;
    void ClearFor(Widget* target);
    void ClearAll();
    bool IsEmpty() const { return items.empty(); }

    // Internal: the target moved or was resized.
    void OnTargetMoved(Widget* target, float dx, float dy);
    void OnTargetResized(Widget* target, float dw, float dh, float oldWidth, float oldHeight);

private:
    struct Type {
        Pin type;
        bool percent;
    };
    struct Item {
        Widget* target;  // unregistered from the target before either goes
        std::vector<Type> types;
    };
    Item* Find(const Widget* target);
    void Apply(float nx, float ny, float nw, float nh);

    Widget* owner;
    std::vector<Item> items;
};

}  // namespace engine::ui
