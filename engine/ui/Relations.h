#pragma once

#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class GObject;

// The relations of one object to its targets. A target is the parent (positions follow its size
// only) or a sibling (positions follow its moves and its size).
class Relations {
public:
    explicit Relations(GObject* owner) : owner(owner) {}
    ~Relations();
    Relations(const Relations&) = delete;
    Relations& operator=(const Relations&) = delete;

    void Add(GObject* target, RelationType type, bool percent = false);
    void Remove(GObject* target, RelationType type);
    bool Contains(const GObject* target) const;
    void ClearFor(GObject* target);
    void ClearAll();
    bool IsEmpty() const { return items.empty(); }

    // Internal: the target moved or was resized.
    void OnTargetMoved(GObject* target, float dx, float dy);
    void OnTargetResized(GObject* target, float dw, float dh, float oldWidth, float oldHeight);

private:
    struct Type {
        RelationType type;
        bool percent;
    };
    struct Item {
        GObject* target;  // unregistered from the target before either goes
        std::vector<Type> types;
    };
    Item* Find(const GObject* target);
    void Apply(float nx, float ny, float nw, float nh);

    GObject* owner;
    std::vector<Item> items;
};

}  // namespace engine::ui
