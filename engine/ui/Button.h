#pragma once

#include <string>

#include "engine/ui/Panel.h"

namespace engine::ui {

class Controller;

// A component with a title (its child "title") and an icon (its child "icon").
class Label : public Panel {
public:
    ObjectType GetObjectType() const override { return ObjectType::Label; }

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

    void SetupAfterAdd(const ChildDesc& desc) override;

protected:
    void ConstructExtension(const ComponentDesc& desc) override;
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
    ObjectType GetObjectType() const override { return ObjectType::Button; }

    ButtonMode GetMode() const { return mode; }
    void SetMode(ButtonMode value);
    bool IsSelected() const { return selected; }
    // Changes the state without onChanged (a click that changes it fires onChanged).
    void SetSelected(bool value);
    const std::string& GetSelectedTitle() const { return selectedTitle; }
    void SetSelectedTitle(std::string value);
    const std::string& GetSelectedIcon() const { return selectedIcon; }
    void SetSelectedIcon(std::string value);
    // The button's own click sound; empty uses the configured one.
    const std::string& GetSound() const { return sound; }
    void SetSound(std::string value) { sound = std::move(value); }
    float GetSoundVolumeScale() const { return soundVolumeScale; }
    void SetSoundVolumeScale(float value) { soundVolumeScale = value; }
    bool IsChangeStateOnClick() const { return changeStateOnClick; }
    void SetChangeStateOnClick(bool value) { changeStateOnClick = value; }
    // A click selects `pageName` of `controller` (a controller of the button's parent), and the
    // button is selected while that page is.
    void SetRelatedController(Controller* controller, std::string pageName);
    Controller* GetRelatedController() const { return relatedController; }
    // True while a touch holds it down.
    bool IsDown() const { return down; }

    // Simulates a click: with `downEffect` the pressed look shows for a moment; with `clickCall`
    // the click listeners run.
    void FireClick(bool downEffect, bool clickCall = false);

    void HandleControllerChanged(Controller* controller) override;
    void SetupAfterAdd(const ChildDesc& desc) override;

    EventListener onChanged{this};

protected:
    void ConstructExtension(const ComponentDesc& desc) override;
    void ShowTitle() override;
    void ShowIcon() override;
    void HandleGrayedChanged() override;

private:
    void SetState(const std::string& page);
    void UpdateState();
    void HandleClick(EventContext& context);

    ButtonMode mode = ButtonMode::Common;
    bool selected = false;
    bool down = false;
    bool changeStateOnClick = true;
    std::string selectedTitle, selectedIcon, sound;
    float soundVolumeScale = 1;
    Controller* relatedController = nullptr;
    std::string relatedPage;
    Controller* buttonController = nullptr;
};

}  // namespace engine::ui
