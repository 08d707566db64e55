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

enum class ObjectType {
    Image,
    Graph,
    Text,
    RichText,
    Input,
    Loader,
    Loader3D,
    List,
    Component,
    Label,
    Button,
    ProgressBar,
    ComboBox,
    Root,
};

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };
enum class AutoSizeType { None, Both, Height, Shrink };
enum class OverflowType { Visible, Hidden, Scroll };
enum class ScrollType { Horizontal, Vertical, Both };
enum class FillType { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };
enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class ButtonMode { Common, Check, Radio };
enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };
enum class ListLayoutType { SingleColumn, SingleRow, FlowHorizontal, FlowVertical };
enum class ListSelectionMode { Single, Multiple, MultipleSingleClick, None };
enum class GraphShape { Empty, Rect, Ellipse };
enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };
enum class TouchPhase { Begin, Move, End, Cancel };

// Ways one object follows another (its parent or a sibling) when that one moves or resizes.
enum class RelationType {
    Left_Left,
    Left_Center,
    Left_Right,
    Center_Center,
    Right_Left,
    Right_Center,
    Right_Right,
    Top_Top,
    Top_Middle,
    Top_Bottom,
    Middle_Middle,
    Bottom_Top,
    Bottom_Middle,
    Bottom_Bottom,
    Width,
    Height,
    LeftExt_Left,
    LeftExt_Right,
    RightExt_Left,
    RightExt_Right,
    TopExt_Top,
    TopExt_Bottom,
    BottomExt_Top,
    BottomExt_Bottom,
    Size,
};

// Colours in packages: "#RRGGBB" or "#AARRGGBB"; false for anything else.
bool ParseColor(const std::string& text, Color& out);

}  // namespace engine::ui
