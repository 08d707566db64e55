#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Panel.h"

namespace engine::ui {

class WidgetTween;

// A bar showing a value between a minimum and a maximum: its child "bar" grows in width, "bar_v"
// in height, and "title" shows the value as its title type says.
class ProgressBar final : public Panel {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::ProgressBar; }

    double GetMin() const { return min; }
    void SetMin(double value);
    double GetMax() const { return max; }
    void SetMax(double value);
    double GetValue() const { return value; }
    // Sets the value and shows it at once, ending any value tween.
    void SetValue(double newValue);
    // The value becomes `newValue` at once; the display follows over `duration` seconds.
    WidgetTween& AnimateValue(double newValue, float duration);
    // The value the bar shows now (differs from the value while a tween runs).
    double GetDisplayValue() const { return displayValue; }
    BarLabel GetLabelStyle() const { return labelStyle; }
    void SetLabelStyle(BarLabel value);

    void ReadPlacedDesc(const ChildDesc& desc) override;

protected:
    void ReadExtension(const ComponentDesc& desc) override;
    void AfterResize() override;

private:
    void Show(double shown);

    double min = 0, max = 100, value = 50, displayValue = 50;
    BarLabel labelStyle = BarLabel::Percent;
    float barMaxWidth = 0, barMaxHeight = 0;
    float barMaxWidthDelta = 0, barMaxHeightDelta = 0;
    std::uint64_t valueTween = 0;
};

// A drop-down choice; headless it keeps its items and the selection (its child "title" shows
// the selected item).
class Picker final : public Panel {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::Picker; }

    const std::vector<std::string>& GetItems() const { return items; }
    void SetItems(std::vector<std::string> value);
    const std::vector<std::string>& GetValues() const { return values; }
    void SetValues(std::vector<std::string> value) { values = std::move(value); }
    int GetSelectedIndex() const { return selectedIndex; }
    // Changes the selection without changed; out of range clears it.
    void SetSelectedIndex(int index);
    // The selected value (the item text when there are no values).
    std::string GetValue() const;
    std::string GetText() const override;
    void SetText(const std::string& value) override;
    // A choice made by the player: selects and fires changed.
    void Choose(int index);

    void ReadPlacedDesc(const ChildDesc& desc) override;

    EventListener changed{this};

protected:
    void ReadExtension(const ComponentDesc& desc) override;

private:
    void ShowSelection();

    std::vector<std::string> items, values;
    int selectedIndex = -1;
    std::string text;
};

}  // namespace engine::ui
