/*
 * Drives two panels whose look comes from children found by name. In ProgressBar, setters, tween
 * updates and resizes end in Show, which turns the displayed number into bar sizes and a title;
 * the logical value and the displayed one differ only while a tween runs. Picker keeps an index
 * into its items, with -1 for no selection, and sends each selection change through ShowSelection
 * to the title. Named children may be absent, and are then skipped.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/WidgetTweens.h"

namespace engine::ui {
namespace {

BarLabel TitleTypeOf(const std::string& name, BarLabel fallback) {
    if (name == "percent") return BarLabel::Percent;
    if (name == "valueOfMax") return BarLabel::ValueOfMax;
    if (name == "value") return BarLabel::Value;
    if (name == "max") return BarLabel::Max;
    // A name that matches none keeps the style already set.
    return fallback;
}

std::string Whole(double v) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::to_string(static_cast<long long>(std::llround(v)));
}

}  // namespace

void ProgressBar::SetMin(double v) {
    min = v;
    // Setting the value again redraws for the new limit, and also ends a running tween.
    SetValue(value);
}

void ProgressBar::SetMax(double v) {
    max = v;
    SetValue(value);
}

void ProgressBar::SetValue(double v) {
    if (valueTween) {
        WidgetTweens::Kill(valueTween);
        valueTween = 0;
    }
    value = v;
    Show(v);
}

WidgetTween& ProgressBar::AnimateValue(double newValue, float duration) {
    if (valueTween) WidgetTweens::Kill(valueTween);
    // Starts from what is on screen, so a tween from 20 to 80 replaced at 50 goes on from 50
    // without a jump.
    const double from = displayValue;
    value = newValue;
    WidgetTween& t = WidgetTweens::To(static_cast<float>(from), static_cast<float>(newValue), duration)
                         .SetTarget(this)
                         .OnUpdate([this](WidgetTween& tw) { Show(tw.Value()); });
    valueTween = t.Id();
    return t;
}

void ProgressBar::SetLabelStyle(BarLabel v) {
    labelStyle = v;
    // Uses the displayed value, so a running tween is not disturbed.
    Show(displayValue);
}

void ProgressBar::Show(double shown) {
    displayValue = shown;
    const double range = max - min;
    // An empty or reversed range shows an empty bar. With min 0, max 200 and 50 shown, percent is
    // 0.25, and a full width of 120 gives 30. Only the bar is clamped: at 250 it is full while the
    // title can read "250/200".
    const float percent = range > 0 ? static_cast<float>(std::clamp((shown - min) / range, 0.0, 1.0)) : 0.0f;
    if (Widget* bar = GetChild("bar")) bar->SetWidth(std::round(barMaxWidth * percent));
    if (Widget* barV = GetChild("bar_v")) barV->SetHeight(std::round(barMaxHeight * percent));
    if (Widget* title = GetChild("title")) {
        switch (labelStyle) {
            case BarLabel::Percent:
                title->SetText(Whole(percent * 100.0) + "%");
                break;
            case BarLabel::ValueOfMax:
                title->SetText(Whole(shown) + "/" + Whole(max));
                break;
            case BarLabel::Value:
                title->SetText(Whole(shown));
                break;
            case BarLabel::Max:
                title->SetText(Whole(max));
                break;
        }
    }
}

void ProgressBar::AfterResize() {
    Panel::AfterResize();
    // Nothing has been measured yet, so there is no bar size to derive.
    if (barMaxWidthDelta == 0 && barMaxHeightDelta == 0 && barMaxWidth == 0 && barMaxHeight == 0) return;
    // The gap to the panel's edge stays fixed: a bar of 180 in a panel of 200 becomes 280 in one
    // of 300.
    barMaxWidth = GetWidth() - barMaxWidthDelta;
    barMaxHeight = GetHeight() - barMaxHeightDelta;
    Show(displayValue);
}

void ProgressBar::ReadExtension(const ComponentDesc& desc) {
    const auto& p = desc.extensionProps;
    // The bar's size in the package counts as full, so it must be read before Show shrinks it.
    if (const Widget* bar = GetChild("bar")) {
        barMaxWidth = bar->GetWidth();
        barMaxWidthDelta = GetWidth() - barMaxWidth;
    }
    if (const Widget* barV = GetChild("bar_v")) {
        barMaxHeight = barV->GetHeight();
        barMaxHeightDelta = GetHeight() - barMaxHeight;
    }
    labelStyle = TitleTypeOf(pj::String(p, "labelStyle"), labelStyle);
    min = pj::Float(p, "min", static_cast<float>(min));
    max = pj::Float(p, "max", static_cast<float>(max));
    value = displayValue = pj::Float(p, "value", static_cast<float>(value));
    Show(value);
}

void ProgressBar::ReadPlacedDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    if (pj::Has(p, "labelStyle")) labelStyle = TitleTypeOf(pj::String(p, "labelStyle"), labelStyle);
    // Limits are written directly, so that SetValue redraws once with both in place. Absent fields
    // keep their current values.
    min = pj::Float(p, "min", static_cast<float>(min));
    max = pj::Float(p, "max", static_cast<float>(max));
    SetValue(pj::Float(p, "value", static_cast<float>(value)));
    Panel::ReadPlacedDesc(desc);
}

void Picker::SetItems(std::vector<std::string> value) {
    items = std::move(value);
    // The selection is kept by index, not by text; index 2 is cleared when only two items remain.
    if (selectedIndex >= static_cast<int>(items.size())) selectedIndex = -1;
    ShowSelection();
}

void Picker::SetSelectedIndex(int index) {
    selectedIndex = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
    ShowSelection();
}

std::string Picker::GetValue() const {
    if (selectedIndex < 0) return {};
    // Values may be fewer than items: with items A, B and values "1", index 1 gives "B".
    if (selectedIndex < static_cast<int>(values.size())) return values[selectedIndex];
    return items[selectedIndex];
}

std::string Picker::GetText() const {
    return text;
}

void Picker::SetText(const std::string& value) {
    // Stored here too, so GetText works without a title child.
    text = value;
    if (Widget* title = GetChild("title")) title->SetText(text);
}

void Picker::Choose(int index) {
    // Choosing the current item again fires nothing.
    if (index < 0 || index >= static_cast<int>(items.size()) || index == selectedIndex) return;
    SetSelectedIndex(index);
    // Fired last, so listeners already read the new selection.
    changed.Call();
}

void Picker::ShowSelection() {
    SetText(selectedIndex >= 0 ? items[selectedIndex] : std::string());
}

void Picker::ReadExtension(const ComponentDesc& desc) {
    const auto& p = desc.extensionProps;
    items = pj::Strings(p, "items");
    values = pj::Strings(p, "values");
    SetSelectedIndex(pj::Int(p, "selectedIndex", items.empty() ? -1 : 0));
}

void Picker::ReadPlacedDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    if (pj::Has(p, "items")) items = pj::Strings(p, "items");
    if (pj::Has(p, "values")) values = pj::Strings(p, "values");
    // New items without an index select the first one, or none if the list is empty; new values
    // alone leave the selection as it is.
    if (pj::Has(p, "items") || pj::Has(p, "selectedIndex"))
        SetSelectedIndex(pj::Int(p, "selectedIndex", items.empty() ? -1 : 0));
    Panel::ReadPlacedDesc(desc);
}

}  // namespace engine::ui
