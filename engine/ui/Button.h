#pragma once

#include <string>

#include "engine/ui/Panel.h"

namespace engine::ui {

class Controller;

// A component with a title (its child "title") and an icon (its child "icon").
class Label : public Panel {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::Label; }

    const std::string& GetTitle() const { return title; }
    void SetTitle(const std::string& value);
    std::string GetText() const override { return title; }
    void SetText(const std::string& value) override { SetTitle(value); }
    std::string GetIcon() const override { return icon; }
    void SetIcon(const std::string& value) override;
    Color GetTitleColor() const;
    void SetTitleColor(Color value);
    int GetTitleFontSize() const;
    void SetTitleFontSize(int value);
    // The child "title" / "icon", when the component has them.
    Widget* GetTitleObject() const;
    Widget* GetIconObject() const;

    void ReadPlacedDesc(const ChildDesc& desc) override;

protected:
    void ReadExtension(const ComponentDesc& desc) override;
    virtual void ShowTitle();
    virtual void ShowIcon();

    std::string title;
    std::string icon;
};

// A clickable label. Its controller "button" (when the component has one) shows the pages "up",
// "down", "over" and "selectedOver"; check and radio buttons keep a selected state. A click plays
// the button's sound (or the configured click sound) through the root and selects the related
// page of a controller of its parent.
class Button : public Label {
public:
    Button();
    WidgetKind GetWidgetKind() const override { return WidgetKind::Button; }

    ButtonMode GetMode() const { return mode; }
    void SetMode(ButtonMode value);
    bool IsSelected() const { return selected; }
    // Changes the state without changed (a click that changes it fires changed).
    void SetSelected(bool value);
    const std::string& GetSelectedTitle() const { return selectedTitle; }
    void SetSelectedTitle(std::string value);
    const std::string& GetSelectedIcon() const { return selectedIcon; }
    void SetSelectedIcon(std::string value);
    // The button's own click sound; empty uses the configured one.
    const std::string& GetSound() const { return sound; }
    void SetSound(std::string value) { sound = std::move(value); }
    float GetClickVolume() const { return clickVolume; }
    void SetClickVolume(float value) { clickVolume = value; }
    bool TogglesOnTap() const { return togglesOnTap; }
    void SetTogglesOnTap(bool value) { togglesOnTap = value; }
    // A click selects `pageName` of `controller` (a controller of the button's parent), and the
    // button is selected while that page is.
    void SetPageTarget(Controller* controller, std::string pageName);
    Controller* GetPageTarget() const { return pageTarget; }
    // True while a touch holds it down.
    bool IsDown() const { return down; }

    // Simulates a click: with `downEffect` the pressed look shows for a moment; with `clickCall`
    // the click listeners run.
    void SimulateClick(bool downEffect, bool clickCall = false);

    void AfterPageChange(Controller* controller) override;
    void ReadPlacedDesc(const ChildDesc& desc) override;

    EventListener changed{this};

protected:
    void ReadExtension(const ComponentDesc& desc) override;
    void ShowTitle() override;
    void ShowIcon() override;
    void AfterGreyChange() override;

private:
    void SetState(const std::string& page);
    void UpdateState();
    void HandleClick(UiEvent& context);

    ButtonMode mode = ButtonMode::Common;
    bool selected = false;
    bool down = false;
    bool togglesOnTap = true;
    std::string selectedTitle, selectedIcon, sound;
    float clickVolume = 1;
    Controller* pageTarget = nullptr;
    std::string relatedPage;
    Controller* buttonController = nullptr;
};

}  // namespace engine::ui
