#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine::ui {

class Widget;

// Frees a UI object the toolkit's way: disposes it, and defers the memory until no toolkit
// callback can still be running on it.
struct WidgetDeleter {
    void operator()(Widget* object) const;
};

// Owning pointer of a UI object that is not (yet) a child of a component.
template <class T>
using WidgetPtr = std::unique_ptr<T, WidgetDeleter>;

// Builds a UI object of class T; the only way objects are made outside the toolkit.
template <class T, class... Args>
WidgetPtr<T> MakeObject(Args&&... args) {
    return WidgetPtr<T>(new T(std::forward<Args>(args)...));
}

// An axis-aligned rectangle: position of its top-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

enum class WidgetKind {
    Image,
    Graph,
    Text,
    RichText,
    Input,
    Loader,
    ModelLoader,
    List,
    Component,
    Label,
    Button,
    ProgressBar,
    Picker,
    Root,
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class TextFit { None, Both, Height, ShrinkToFit };
enum class OverflowType { Visible, Hidden, Scroll };
enum class ScrollType { Horizontal, Vertical, Both };
enum class FitMode { None, Fit, FitHeight, FitWidth, Stretch, Cover };
enum class FillStyle { None, Horizontal, Vertical, Quarter, Half, Whole };
enum class ButtonMode { Common, Check, Radio };
enum class BarLabel { Percent, ValueOfMax, Value, Max };
enum class RowLayout { Column, Row, WrapAcross, WrapDown };
enum class PickMode { One, Many, ManyByTap, Off };
enum class GraphShape { Empty, Rect, Ellipse };
enum class ScaleRule { Blend, Width, Height };
enum class PointerStep { Down, Move, Up, Cancel };

// Ways one object follows another (its parent or a sibling) when that one moves or resizes.
enum class Pin {
    LeftToLeft,
    LeftToCenter,
    LeftToRight,
    CenterToCenter,
    RightToLeft,
    RightToCenter,
    RightToRight,
    TopToTop,
    TopToMiddle,
    TopToBottom,
    MiddleToMiddle,
    BottomToTop,
    BottomToMiddle,
    BottomToBottom,
    Width,
    Height,
    StretchLeftToLeft,
    StretchLeftToRight,
    StretchRightToLeft,
    StretchRightToRight,
    StretchTopToTop,
    StretchTopToBottom,
    StretchBottomToTop,
    StretchBottomToBottom,
    Size,
};

// Colours in packages: "#RRGGBB" or "#AARRGGBB"; false for anything else.
bool ParseColor(const std::string& text, Color& out);

}  // namespace engine::ui
