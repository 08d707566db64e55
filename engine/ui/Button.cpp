/*
 * Keeps a label's title and icon in step with its child widgets, and adds pressed, selected and
 * greyed states for buttons. Label stores the strings and shows them through the virtual ShowTitle
 * and ShowIcon, which Button overrides to prefer the selected variants. Touches, clicks, greying
 * and page changes alter the button's flags, and UpdateState turns those flags into a page of the
 * "button" controller. A page target links the other way too: selecting the button selects its
 * page, and AfterPageChange makes the selection follow the page.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/PageBindings.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Timers.h"
#include "engine/ui/UiSettings.h"

namespace engine::ui {
namespace {

// The text field that shows a label's title: the child itself or a label's own title field.
TextField* TitleField(Widget* title) {
    if (!title) return nullptr;
    if (auto* t = title->As<TextField>()) return t;
    // A title child may itself be a label, so the search goes down through nested labels until it
    // meets a text field or a missing title.
    if (auto* l = title->As<Label>()) return TitleField(l->GetTitleObject());
    return nullptr;
}

}  // namespace

void Label::SetTitle(const std::string& value) {
    // Stored first, because ShowTitle reads the field. The page binding is updated last, with the
    // new text already in place.
    title = value;
    ShowTitle();
    UpdatePageBinding(PageBinding::Text);
}

void Label::SetIcon(const std::string& value) {
    icon = value;
    ShowIcon();
    UpdatePageBinding(PageBinding::Icon);
}

void Label::ShowTitle() {
    if (Widget* t = GetTitleObject()) t->SetText(title);
}

void Label::ShowIcon() {
    if (Widget* i = GetIconObject()) i->SetIcon(icon);
}

Widget* Label::GetTitleObject() const {
    return GetChild("title");
}
Widget* Label::GetIconObject() const {
    return GetChild("icon");
}

Color Label::GetTitleColor() const {
    const TextField* t = TitleField(GetTitleObject());
    // Without a text field the answer is opaque black, and the setter below does nothing.
    return t ? t->GetColor() : Color{0, 0, 0, 1};
}

void Label::SetTitleColor(Color value) {
    if (TextField* t = TitleField(GetTitleObject())) t->SetColor(value);
}

int Label::GetTitleFontSize() const {
    const TextField* t = TitleField(GetTitleObject());
    return t ? t->GetFontSize() : 0;
}

void Label::SetTitleFontSize(int value) {
    if (TextField* t = TitleField(GetTitleObject())) t->SetFontSize(value);
}

void Label::ReadExtension(const ComponentDesc& desc) {
    const auto& p = desc.extensionProps;
    const Widget* t = GetTitleObject();
    const Widget* i = GetIconObject();
    // The child's own text is the fallback, so a component that gives no title keeps what its
    // child already shows when ShowTitle writes it back.
    title = pj::String(p, "title", t ? t->GetText() : std::string());
    icon = pj::String(p, "icon", i ? i->GetIcon() : std::string());
    ShowTitle();
    ShowIcon();
}

void Label::ReadPlacedDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    // Properties that are absent are left alone, so a placed label changes just what its
    // description names.
    if (pj::Has(p, "title")) SetTitle(pj::String(p, "title"));
    if (pj::Has(p, "icon")) SetIcon(pj::String(p, "icon"));
    if (pj::Has(p, "titleColor")) SetTitleColor(pj::ColorOf(p, "titleColor", GetTitleColor()));
    if (pj::Has(p, "titleFontSize")) SetTitleFontSize(pj::Int(p, "titleFontSize", GetTitleFontSize()));
    Panel::ReadPlacedDesc(desc);
}

Button::Button() {
    touchBegan.SetInternal([this](UiEvent&) {
        down = true;
        UpdateState();
    });
    touchEnded.SetInternal([this](UiEvent&) {
        down = false;
        UpdateState();
    });
    clicked.SetInternal([this](UiEvent& c) { HandleClick(c); });
}

void Button::SetMode(ButtonMode value) {
    mode = value;
    // SetSelected ignores common buttons, so a selection left over from another mode could not be
    // cleared through it.
    if (mode == ButtonMode::Common) selected = false;
    UpdateState();
}

void Button::SetSelected(bool value) {
    if (mode == ButtonMode::Common || selected == value) return;
    selected = value;
    UpdateState();
    ShowTitle();
    ShowIcon();
    // The flag is already set here, so an AfterPageChange for this page finds nothing to change
    // and the two do not call each other endlessly. Deselecting leaves the page as it is.
    if (selected && pageTarget && pageTarget->GetSelectedPage() != relatedPage)
        pageTarget->SetSelectedPage(relatedPage);
}

void Button::SetSelectedTitle(std::string value) {
    selectedTitle = std::move(value);
    ShowTitle();
}

void Button::SetSelectedIcon(std::string value) {
    selectedIcon = std::move(value);
    ShowIcon();
}

void Button::SetPageTarget(Controller* controller, std::string pageName) {
    pageTarget = controller;
    relatedPage = std::move(pageName);
    // Takes over the controller's present page at once. A null controller ends the link and leaves
    // the selection unchanged.
    if (pageTarget) AfterPageChange(pageTarget);
}

void Button::ShowTitle() {
    if (Widget* t = GetTitleObject()) t->SetText(selected && !selectedTitle.empty() ? selectedTitle : title);
}

void Button::ShowIcon() {
    if (Widget* i = GetIconObject()) i->SetIcon(selected && !selectedIcon.empty() ? selectedIcon : icon);
}

void Button::SetState(const std::string& page) {
    // Testing for the page first avoids the warning the controller logs for an unknown name, since
    // a component need not have every state. The silent setter keeps the look from firing changed.
    if (buttonController && buttonController->HasPage(page)) buttonController->SetSelectedPageSilently(page);
}

void Button::UpdateState() {
    // Greying wins over pressed and selected, but only when there is a "disabled" page. Without
    // one, a greyed button goes on showing "down" or "up".
    if (IsGreyed() && buttonController && buttonController->HasPage("disabled")) {
        SetState(selected && buttonController->HasPage("selectedDisabled") ? "selectedDisabled" : "disabled");
        return;
    }
    SetState(down || selected ? "down" : "up");
}

void Button::AfterGreyChange() {
    UpdateState();
}

void Button::SimulateClick(bool downEffect, bool clickCall) {
    if (downEffect && mode == ButtonMode::Common) {
        down = true;
        UpdateState();
        Timers::CallAfter(
            0.1f,
            [this] {
                down = false;
                UpdateState();
            },
            this, true);
    }
    // Runs straight away, not after the delayed release above.
    if (clickCall) clicked.Call();
}

void Button::HandleClick(UiEvent& context) {
    (void)context;
    const std::string& clip = sound.empty() ? UiSettings::buttonSound : sound;
    // The two volumes multiply: a button at 0.5 under a configured 0.8 plays at 0.4.
    if (!clip.empty())
        if (RootPanel* root = RootPanel::Get())
            root->PlaySoundOnce(clip, clickVolume * UiSettings::clickVolume);
    // SetSelected does not fire changed, so the click does it here, after the state is set and
    // listeners can read it. A check button flips on each tap. A radio button only turns on, so
    // tapping a selected one fires nothing.
    if (mode == ButtonMode::Check && togglesOnTap) {
        SetSelected(!selected);
        changed.Call();
    } else if (mode == ButtonMode::Radio && togglesOnTap && !selected) {
        SetSelected(true);
        changed.Call();
    }
    // Common buttons reach their page here, as the branches above skip them.
    if (pageTarget && pageTarget->GetSelectedPage() != relatedPage) pageTarget->SetSelectedPage(relatedPage);
}

void Button::AfterPageChange(Controller* controller) {
    Label::AfterPageChange(controller);
    if (controller != pageTarget) return;
    const bool now = controller->GetSelectedPage() == relatedPage;
    if (now == selected) return;
    // Set directly because SetSelected would refuse common buttons and could set the page again.
    // No changed event is fired.
    selected = now;
    UpdateState();
    ShowTitle();
    ShowIcon();
}

void Button::ReadExtension(const ComponentDesc& desc) {
    // Fetched first, since UpdateState at the end shows its result through this controller.
    buttonController = GetController("button");
    const auto& p = desc.extensionProps;
    const std::string m = pj::String(p, "mode", "common");
    mode = m == "check" ? ButtonMode::Check : m == "radio" ? ButtonMode::Radio : ButtonMode::Common;
    sound = pj::String(p, "sound", sound);
    clickVolume = pj::Float(p, "volume", clickVolume);
    selectedTitle = pj::String(p, "selectedTitle", selectedTitle);
    selectedIcon = pj::String(p, "selectedIcon", selectedIcon);
    Label::ReadExtension(desc);
    if (mode != ButtonMode::Common) selected = pj::Bool(p, "selected", false);
    UpdateState();
}

void Button::ReadPlacedDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    if (pj::Has(p, "sound")) sound = pj::String(p, "sound");
    if (pj::Has(p, "selectedTitle")) selectedTitle = pj::String(p, "selectedTitle");
    if (pj::Has(p, "selectedIcon")) selectedIcon = pj::String(p, "selectedIcon");
    // Comes after the selected title and icon are read, because SetSelected shows them.
    if (pj::Has(p, "selected")) SetSelected(pj::Bool(p, "selected", selected));
    Label::ReadPlacedDesc(desc);
    // Linked last, so the controller's page overrides the "selected" property. The controller is
    // looked up on the parent, and a button without one gets the warning.
    const std::string controllerName = pj::String(p, "controller");
    if (!controllerName.empty()) {
        Controller* c = GetParent() ? GetParent()->GetController(controllerName) : nullptr;
        if (!c)
            Log::Warning("UI button " + desc.name + " names a missing controller \"" + controllerName + "\"");
        else
            SetPageTarget(c, pj::String(p, "page"));
    }
}

}  // namespace engine::ui
