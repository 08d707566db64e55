/*
 * Reads pictures and shapes from child descriptions, passing current field values as fallbacks
 * before handing over to Widget::ReadOwnDesc, and sets the shape state that Graph's hit test
 * depends on.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/Package.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"

namespace engine::ui {

void Image::SetFillAmount(float value) {
    // 1.5 becomes 1 and -0.2 becomes 0, which also covers values read from a description.
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::ReadOwnDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    if (pj::Has(p, "url")) url = pj::String(p, "url");
    color = pj::ColorOf(p, "color", color);
    fillStyle = pj::FillStyleOf(p, "fillStyle", fillStyle);
    SetFillAmount(pj::Float(p, "fillAmount", fillAmount));
    flipX = pj::Bool(p, "flipX", flipX);
    flipY = pj::Bool(p, "flipY", flipY);
    Widget::ReadOwnDesc(desc);
}

void Graph::DrawRect(float w, float h, float line, Color lineCol, Color fillCol) {
    SetSize(w, h);
    shape = GraphShape::Rect;
    lineSize = line;
    lineColor = lineCol;
    fillColor = fillCol;
}

void Graph::DrawEllipse(float w, float h, Color fillCol) {
    SetSize(w, h);
    shape = GraphShape::Ellipse;
    // An ellipse drawn here has no outline; lineColor keeps its earlier value.
    lineSize = 0;
    fillColor = fillCol;
}

void Graph::ReadOwnDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    const std::string s = pj::String(p, "shape", "rect");
    // A description without a shape, or with an unknown one, gives a rectangle, although a new
    // Graph starts out empty.
    shape = s == "empty" ? GraphShape::Empty : s == "ellipse" ? GraphShape::Ellipse : GraphShape::Rect;
    lineSize = pj::Float(p, "lineSize", lineSize);
    lineColor = pj::ColorOf(p, "lineColor", lineColor);
    fillColor = pj::ColorOf(p, "fillColor", fillColor);
    Widget::ReadOwnDesc(desc);
}

Widget* Graph::HitTest(Vector2 local) {
    // An empty graph draws nothing and takes no touch.
    if (shape == GraphShape::Empty) return nullptr;
    return Widget::HitTest(local);
}

}  // namespace engine::ui
