/*
 * Labels keep their title and icon strings themselves and push them into children named "title"
 * and "icon"; buttons add pressed, selected and grayed looks. Touches, clicks and setters change
 * the down and selected flags, and UpdateState turns those into a page of the controller named
 * "button". A button can also be tied to a page of another controller: selecting the button picks
 * the page, and a page change selects or deselects the button. Construction reads the resource's
 * settings first, then SetupAfterAdd applies what the placed instance overrides.
 */
#include "engine/ui/GButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Gears.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/Timers.h"
#include "engine/ui/UIConfig.h"

namespace engine::ui {
namespace {

// The text field that shows a label's title: the child itself or a label's own title field.
GTextField* TitleField(GObject* title) {
    if (!title) return nullptr;
    if (auto* t = title->As<GTextField>()) return t;
    // A label's title may itself be a label, so this recurses until it meets a text field or a
    // missing child.
    if (auto* l = title->As<GLabel>()) return TitleField(l->GetTitleObject());
    return nullptr;
}

}  // namespace

// The string is stored before it is shown, so it is kept even when there is no title child.
void GLabel::SetTitle(const std::string& value) {
    title = value;
    ShowTitle();
    UpdateGear(GearBase::Text);
}

void GLabel::SetIcon(const std::string& value) {
    icon = value;
    ShowIcon();
    UpdateGear(GearBase::Icon);
}

void GLabel::ShowTitle() {
    if (GObject* t = GetTitleObject()) t->SetText(title);
}

void GLabel::ShowIcon() {
    if (GObject* i = GetIconObject()) i->SetIcon(icon);
}

GObject* GLabel::GetTitleObject() const {
    return GetChild("title");
}
GObject* GLabel::GetIconObject() const {
    return GetChild("icon");
}

Color GLabel::GetTitleColor() const {
    const GTextField* t = TitleField(GetTitleObject());
    return t ? t->GetColor() : Color{0, 0, 0, 1};
}

void GLabel::SetTitleColor(Color value) {
    if (GTextField* t = TitleField(GetTitleObject())) t->SetColor(value);
}

int GLabel::GetTitleFontSize() const {
    const GTextField* t = TitleField(GetTitleObject());
    return t ? t->GetFontSize() : 0;
}

void GLabel::SetTitleFontSize(int value) {
    if (GTextField* t = TitleField(GetTitleObject())) t->SetFontSize(value);
}

void GLabel::ConstructExtension(const ComponentDesc& desc) {
    const auto& p = desc.extensionProps;
    const GObject* t = GetTitleObject();
    const GObject* i = GetIconObject();
    // The fallback is what the child already shows, so a resource without a title keeps the
    // child's own text instead of blanking it.
    title = pj::String(p, "title", t ? t->GetText() : std::string());
    icon = pj::String(p, "icon", i ? i->GetIcon() : std::string());
    ShowTitle();
    ShowIcon();
}

// Only the props that are present are applied; the rest keep what construction gave them.
void GLabel::SetupAfterAdd(const ChildDesc& desc) {
    const auto& p = desc.props;
    if (pj::Has(p, "title")) SetTitle(pj::String(p, "title"));
    if (pj::Has(p, "icon")) SetIcon(pj::String(p, "icon"));
    if (pj::Has(p, "titleColor")) SetTitleColor(pj::ColorOf(p, "titleColor", GetTitleColor()));
    if (pj::Has(p, "titleFontSize")) SetTitleFontSize(pj::Int(p, "titleFontSize", GetTitleFontSize()));
    GComponent::SetupAfterAdd(desc);
}

GButton::GButton() {
    onTouchBegin.SetInternal([this](EventContext&) {
        down = true;
        UpdateState();
    });
    onTouchEnd.SetInternal([this](EventContext&) {
        down = false;
        UpdateState();
    });
    onClick.SetInternal([this](EventContext& c) { HandleClick(c); });
}

void GButton::SetMode(ButtonMode value) {
    mode = value;
    // Cleared here because SetSelected ignores common buttons and so could not clear it later.
    if (mode == ButtonMode::Common) selected = false;
    UpdateState();
}

// Does not raise onChanged; HandleClick does that for clicks by the user.
void GButton::SetSelected(bool value) {
    if (mode == ButtonMode::Common || selected == value) return;
    selected = value;
    UpdateState();
    ShowTitle();
    ShowIcon();
    // Deselecting leaves the controller's page alone. As selected is already stored, a page change
    // that comes back through HandleControllerChanged finds nothing to do.
    if (selected && relatedController && relatedController->GetSelectedPage() != relatedPage)
        relatedController->SetSelectedPage(relatedPage);
}

void GButton::SetSelectedTitle(std::string value) {
    selectedTitle = std::move(value);
    ShowTitle();
}

void GButton::SetSelectedIcon(std::string value) {
    selectedIcon = std::move(value);
    ShowIcon();
}

// Takes effect at once, whatever the mode: the button becomes selected if the controller is on
// that page already, and deselected if not. Passing null only unties it.
void GButton::SetRelatedController(Controller* controller, std::string pageName) {
    relatedController = controller;
    relatedPage = std::move(pageName);
    if (relatedController) HandleControllerChanged(relatedController);
}

void GButton::ShowTitle() {
    if (GObject* t = GetTitleObject()) t->SetText(selected && !selectedTitle.empty() ? selectedTitle : title);
}

void GButton::ShowIcon() {
    if (GObject* i = GetIconObject()) i->SetIcon(selected && !selectedIcon.empty() ? selectedIcon : icon);
}

// A button whose controller lacks the page keeps its present look.
void GButton::SetState(const std::string& page) {
    if (buttonController && buttonController->HasPage(page)) buttonController->SetSelectedPageSilently(page);
}

// Grayed wins over pressed and selected, but only if there is a "disabled" page; without one the
// button goes on showing "up" or "down". A grayed, selected button with no "selectedDisabled" page
// shows "disabled".
void GButton::UpdateState() {
    if (IsGrayed() && buttonController && buttonController->HasPage("disabled")) {
        SetState(selected && buttonController->HasPage("selectedDisabled") ? "selectedDisabled" : "disabled");
        return;
    }
    // A selected button keeps the "down" look after the finger lifts.
    SetState(down || selected ? "down" : "up");
}

void GButton::HandleGrayedChanged() {
    UpdateState();
}

void GButton::FireClick(bool downEffect, bool clickCall) {
    // Only common buttons show the press, which is let go after 0.1 seconds; in the other modes
    // the look follows the selection.
    if (downEffect && mode == ButtonMode::Common) {
        down = true;
        UpdateState();
        Timers::CallLater(
            0.1f,
            [this] {
                down = false;
                UpdateState();
            },
            this, true);
    }
    if (clickCall) onClick.Call();
}

void GButton::HandleClick(EventContext& context) {
    (void)context;
    const std::string& clip = sound.empty() ? UIConfig::buttonSound : sound;
    if (!clip.empty())
        if (GRoot* root = GRoot::Inst())
            root->PlayOneShotSound(clip, soundVolumeScale * UIConfig::buttonSoundVolumeScale);
    if (mode == ButtonMode::Check && changeStateOnClick) {
        // The selection changes before onChanged is called, so listeners read the new state. A
        // radio button only turns on: clicking a selected one raises no change.
        SetSelected(!selected);
        onChanged.Call();
    } else if (mode == ButtonMode::Radio && changeStateOnClick && !selected) {
        SetSelected(true);
        onChanged.Call();
    }
    // Common buttons have no selection to change, so this is how a click on one switches the page.
    // For the others SetSelected may have done it already.
    if (relatedController && relatedController->GetSelectedPage() != relatedPage)
        relatedController->SetSelectedPage(relatedPage);
}

void GButton::HandleControllerChanged(Controller* controller) {
    GLabel::HandleControllerChanged(controller);
    if (controller != relatedController) return;
    const bool now = controller->GetSelectedPage() == relatedPage;
    if (now == selected) return;
    // Set directly, since SetSelected would ignore a common button and could write the page back
    // to the controller.
    selected = now;
    UpdateState();
    ShowTitle();
    ShowIcon();
}

void GButton::ConstructExtension(const ComponentDesc& desc) {
    buttonController = GetController("button");
    const auto& p = desc.extensionProps;
    const std::string m = pj::String(p, "mode", "common");
    // A missing or unknown mode name gives a common button.
    mode = m == "check" ? ButtonMode::Check : m == "radio" ? ButtonMode::Radio : ButtonMode::Common;
    sound = pj::String(p, "sound", sound);
    soundVolumeScale = pj::Float(p, "volume", soundVolumeScale);
    selectedTitle = pj::String(p, "selectedTitle", selectedTitle);
    selectedIcon = pj::String(p, "selectedIcon", selectedIcon);
    // Runs after the selected title and icon are read, because it shows the title and icon.
    GLabel::ConstructExtension(desc);
    if (mode != ButtonMode::Common) selected = pj::Bool(p, "selected", false);
    UpdateState();
}

void GButton::SetupAfterAdd(const ChildDesc& desc) {
    const auto& p = desc.props;
    if (pj::Has(p, "sound")) sound = pj::String(p, "sound");
    if (pj::Has(p, "selectedTitle")) selectedTitle = pj::String(p, "selectedTitle");
    if (pj::Has(p, "selectedIcon")) selectedIcon = pj::String(p, "selectedIcon");
    // The selected title and icon are read above, so this shows the right ones as soon as the
    // state flips.
    if (pj::Has(p, "selected")) SetSelected(pj::Bool(p, "selected", selected));
    GLabel::SetupAfterAdd(desc);
    const std::string controllerName = pj::String(p, "controller");
    if (!controllerName.empty()) {
        Controller* c = GetParent() ? GetParent()->GetController(controllerName) : nullptr;
        // The controller belongs to the parent, which creates its controllers before its children.
        // Linking comes last, so the controller's current page overrules a "selected" prop.
        if (!c)
            Log::Warning("UI button " + desc.name + " names a missing controller \"" + controllerName + "\"");
        else
            SetRelatedController(c, pj::String(p, "page"));
    }
}

}  // namespace engine::ui
