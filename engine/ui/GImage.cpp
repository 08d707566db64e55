/*
 * Reads picture and shape settings from a child description into fields, and sets a few of them
 * from code. Apart from the shape, a prop's fallback is the field's current value, so what the
 * description leaves out stays as it was. The common settings are left to GObject, which runs
 * last.
 */
#include "engine/ui/GImage.h"

#include <algorithm>

#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

void GImage::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void GImage::SetupBeforeAdd(const ChildDesc& desc) {
    const auto& p = desc.props;
    if (pj::Has(p, "url")) url = pj::String(p, "url");
    color = pj::ColorOf(p, "color", color);
    fillMethod = pj::FillMethodOf(p, "fillMethod", fillMethod);
    // Goes through the setter so that a described amount is clamped as well: 1.5 becomes 1.
    SetFillAmount(pj::Float(p, "fillAmount", fillAmount));
    flipX = pj::Bool(p, "flipX", flipX);
    flipY = pj::Bool(p, "flipY", flipY);
    GObject::SetupBeforeAdd(desc);
}

void GGraph::DrawRect(float w, float h, float line, Color lineCol, Color fillCol) {
    SetSize(w, h);
    shape = GraphShape::Rect;
    lineSize = line;
    lineColor = lineCol;
    fillColor = fillCol;
}

void GGraph::DrawEllipse(float w, float h, Color fillCol) {
    SetSize(w, h);
    shape = GraphShape::Ellipse;
    // An ellipse takes no outline; a line colour from an earlier DrawRect stays stored.
    lineSize = 0;
    fillColor = fillCol;
}

void GGraph::SetupBeforeAdd(const ChildDesc& desc) {
    const auto& p = desc.props;
    const std::string s = pj::String(p, "shape", "rect");
    // A missing or unknown shape name gives a rectangle.
    shape = s == "empty" ? GraphShape::Empty : s == "ellipse" ? GraphShape::Ellipse : GraphShape::Rect;
    lineSize = pj::Float(p, "lineSize", lineSize);
    lineColor = pj::ColorOf(p, "lineColor", lineColor);
    fillColor = pj::ColorOf(p, "fillColor", fillColor);
    GObject::SetupBeforeAdd(desc);
}

GObject* GGraph::HitTest(Vector2 local) {
    // An empty graph draws nothing and takes no touch.
    if (shape == GraphShape::Empty) return nullptr;
    // An ellipse is tested by its whole rectangle, so its empty corners take touches too.
    return GObject::HitTest(local);
}

}  // namespace engine::ui
