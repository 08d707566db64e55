#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Controller;
class ScrollArea;
class Transition;
struct ComponentDesc;

// A UI object with children, controllers and transitions; built from a package component or
// made in code. Children are kept in drawing order: by sorting order, then by index.
class Panel : public Widget {
public:
    Panel();
    ~Panel() override;
    WidgetKind GetWidgetKind() const override { return WidgetKind::Component; }

    // Takes the child from wherever it was; returns it (none for a none child).
    Widget* AddChild(WidgetPtr<Widget> child);
    Widget* AddChildAt(WidgetPtr<Widget> child, int index);
    template <class T>
    T* AddChild(WidgetPtr<T> child) {
        return static_cast<T*>(AddChild(WidgetPtr<Widget>(child.release())));
    }
    // Hands the child back to the caller; none when it is not a child of this component.
    WidgetPtr<Widget> RemoveChild(Widget* child);
    WidgetPtr<Widget> RemoveChildAt(int index);
    // Removes and frees.
    void DisposeChild(Widget* child);
    // Children in [begin, end) (end -1: to the last), freed.
    void RemoveChildren(int begin = 0, int end = -1);

    int NumChildren() const { return static_cast<int>(children.size()); }
    Widget* GetChildAt(int index) const;
    // The first direct child of that name.
    Widget* GetChild(std::string_view name) const;
    template <class T>
    T* GetChild(std::string_view name) const {
        Widget* child = GetChild(name);
        return child ? dynamic_cast<T*>(child) : nullptr;
    }
    // Names separated by '.', each a direct child of the previous component.
    Widget* GetChildByPath(std::string_view path) const;
    int GetChildIndex(const Widget* child) const;
    // Moves a child within the children of its sorting order.
    void SetChildIndex(Widget* child, int index);
    bool IsAncestorOf(const Widget* object) const;
    const std::vector<WidgetPtr<Widget>>& Children() const { return children; }

    Controller* GetController(std::string_view name) const;
    Controller* GetControllerAt(int index) const;
    int NumControllers() const { return static_cast<int>(controllers.size()); }
    Controller* AddController(std::string name, std::vector<std::string> pages);

    Transition* GetTransition(std::string_view name) const;
    Transition* GetTransitionAt(int index) const;
    int NumTransitions() const { return static_cast<int>(transitions.size()); }

    // A component that is opaque takes touches on its empty areas too.
    bool IsOpaque() const { return opaque; }
    void SetOpaque(bool value) { opaque = value; }
    OverflowType GetOverflow() const { return overflow; }
    ScrollArea* GetScrollArea() const { return scrollArea.get(); }
    // Turns the component into a scrolling one (a no-op when it scrolls already).
    ScrollArea* MakeScrollable(ScrollType type);
    bool IsBatching() const { return batching; }
    void SetBatching(bool value) { batching = value; }

    // The children's bounds in this component's coordinates.
    Rect GetBounds() const;
    // Where the children's origin sits in this component (margin and scroll).
    Vector2 ContainerOffset() const;

    Widget* HitTest(Vector2 local) override;
    void SetOnStage(bool value) override;

    // Internal: builds the component's content from its package description.
    void BuildFromEntry(const ComponentDesc& desc, int depth);
    // Internal: a controller of this component changed page.
    void ApplyController(Controller* controller);
    // Internal: a child's sorting order, size or position changed.
    void ResortChildren(Widget* child);
    virtual void ChildBoundsChanged(Widget* child);

protected:
    // Runs after the package content is built; subclasses made by a factory hook start here.
    virtual void OnBuilt() {}
    // Kind-specific setup from the component's own description (buttons, progress bars...).
    virtual void ReadExtension(const ComponentDesc& desc) { (void)desc; }
    void OnDispose() override;
    void AfterResize() override;
    virtual void HandleChildAdded(Widget* child) { (void)child; }
    virtual void HandleChildRemoved(Widget* child) { (void)child; }
    void SetOverflow(OverflowType value) { overflow = value; }

    std::vector<WidgetPtr<Widget>> children;

private:
    int InsertIndexFor(int sortingOrder, int requested) const;
    void UpdateScrollContent();

    std::vector<std::unique_ptr<Controller>> controllers;
    std::vector<std::unique_ptr<Transition>> transitions;
    std::unique_ptr<ScrollArea> scrollArea;
    bool opaque = false;
    bool batching = false;
    bool constructing = false;  // content bounds are measured once the build ends
    OverflowType overflow = OverflowType::Visible;
    Vector4 margin{0, 0, 0, 0};  // top, bottom, left, right
};

}  // namespace engine::ui
