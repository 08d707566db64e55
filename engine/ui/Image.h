/*
 * Holds the state of two widgets, a tinted picture and a drawn shape, in plain fields that the
 * setters or ReadOwnDesc overwrite. The inline setters only store their value and start no redraw.
 * An Image keeps one URL behind both its URL and its icon accessors, and a Graph's shape decides
 * whether it can be hit.
 */
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture of a package, with tint and fill (the fill amount shows a part of it).
class Image final : public Widget {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::Image; }

    // The package picture's URL.
    const std::string& GetUrl() const { return url; }
    void SetUrl(std::string value) { url = std::move(value); }
    std::string GetIcon() const override { return url; }
    // Same field as SetUrl, so a GearIcon on an image switches its picture by page.
    void SetIcon(const std::string& value) override { url = value; }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    FillStyle GetFillStyle() const { return fillStyle; }
    void SetFillStyle(FillStyle value) { fillStyle = value; }
    // In [0, 1].
    float GetFillAmount() const { return fillAmount; }
    // ReadOwnDesc goes through this as well, which is what keeps fillAmount in range.
    void SetFillAmount(float value);
    bool IsFlippedX() const { return flipX; }
    bool IsFlippedY() const { return flipY; }
    void SetFlip(bool x, bool y) {
        flipX = x;
        flipY = y;
    }

    void ReadOwnDesc(const ChildDesc& desc) override;

private:
    std::string url;
    Color color;
    FillStyle fillStyle = FillStyle::None;
    float fillAmount = 1;
    bool flipX = false, flipY = false;
};

// A drawn shape: an outline and a fill; also the surface of masks.
class Graph final : public Widget {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::Graph; }

    void DrawRect(float w, float h, float lineSize, Color lineColor, Color fillColor);
    void DrawEllipse(float w, float h, Color fillColor);
    GraphShape GetShape() const { return shape; }
    // Only the shape is reset: size and colours stay, and HitTest returns null until a shape is
    // set again.
    void Clear() { shape = GraphShape::Empty; }
    Color GetFillColor() const { return fillColor; }
    void SetFillColor(Color value) { fillColor = value; }
    Color GetLineColor() const { return lineColor; }
    float GetLineSize() const { return lineSize; }

    void ReadOwnDesc(const ChildDesc& desc) override;
    Widget* HitTest(Vector2 local) override;

private:
    GraphShape shape = GraphShape::Empty;
    float lineSize = 0;
    Color lineColor{0, 0, 0, 1};
    Color fillColor{1, 1, 1, 1};
};

}  // namespace engine::ui
