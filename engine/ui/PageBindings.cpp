/*
 * Makes one property of a widget follow its controller's selected page, in both directions. Apply
 * looks up that page and pushes the stored value into the owner, while UpdateState takes the
 * owner's present value back into the entry for the page. The Read and Write overloads let one
 * template serve the different property types.
 */
#include "engine/ui/PageBindings.h"

#include <algorithm>

#include "engine/ui/Controller.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

// Reads and writes the property that each kind of value page binding drives.
Vector2 Read(Widget* o, Vector2*) {
    return o->GetXY();
}
void Write(Widget* o, const Vector2& v) {
    o->SetXY(v);
}
// The unnamed pointer arrives as null and only picks the overload, since return types alone
// cannot.
Vector4 Read(Widget* o, Vector4*) {
    return {o->GetWidth(), o->GetHeight(), o->GetScaleX(), o->GetScaleY()};
}
void Write(Widget* o, const Vector4& v) {
    o->SetSize(v.x, v.y);
    o->SetScale(v.z, v.w);
}
PageLookValue Read(Widget* o, PageLookValue*) {
    return {o->GetAlpha(), o->GetRotation(), o->IsGreyed(), o->IsTouchable()};
}
void Write(Widget* o, const PageLookValue& v) {
    o->SetAlpha(v.alpha);
    o->SetRotation(v.rotation);
    o->SetGreyed(v.greyed);
    o->SetTouchable(v.touchable);
}

}  // namespace

bool PageDisplay::IsVisibleOn(const std::string& page) const {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

void PageDisplay::Apply() {
    // Without a controller the owner stays visible.
    owner->SetPageVisible(!controller || IsVisibleOn(controller->GetSelectedPage()));
}

template <class V, PageBinding::Kind K>
void PageValues<V, K>::Apply() {
    const auto it = values.find(controller->GetSelectedPage());
    const V& v = it != values.end() ? it->second : defaultValue;
    // Restoring the earlier flag, not clearing it, keeps the owner locked when this runs inside
    // another Apply.
    const bool locked = owner->pageBindingLocked;
    owner->pageBindingLocked = true;
    if constexpr (K == PageBinding::Text)
        owner->SetText(v);
    else if constexpr (K == PageBinding::Icon)
        owner->SetIcon(v);
    else
        Write(owner, v);
    owner->pageBindingLocked = locked;
}

template <class V, PageBinding::Kind K>
void PageValues<V, K>::UpdateState() {
    V v;
    if constexpr (K == PageBinding::Text)
        v = owner->GetText();
    else if constexpr (K == PageBinding::Icon)
        v = owner->GetIcon();
    else
        v = Read(owner, static_cast<V*>(nullptr));
    const std::string& page = controller->GetSelectedPage();
    // Unlisted pages share the default: with only "a" listed, a change recorded on "b" also shows
    // on "c".
    if (values.count(page))
        values[page] = v;
    else
        defaultValue = v;
}

// The template bodies live in this source file, so each new pair of value type and kind needs a
// line here.
template class PageValues<Vector2, PageBinding::XY>;
template class PageValues<Vector4, PageBinding::Size>;
template class PageValues<PageLookValue, PageBinding::Look>;
template class PageValues<std::string, PageBinding::Text>;
template class PageValues<std::string, PageBinding::Icon>;

}  // namespace engine::ui
