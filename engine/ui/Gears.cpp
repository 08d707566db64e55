/*
 * Carries values between a controller's selected page and one property of the owner. Apply looks
 * up the page and writes its value or the default; UpdateState goes the other way and stores what
 * the owner has now. Position, size and look pick their setters through the Read and Write
 * overloads, while text and icon are both strings and are told apart by K.
 */
#include "engine/ui/Gears.h"

#include <algorithm>

#include "engine/ui/Controller.h"
#include "engine/ui/GObject.h"

namespace engine::ui {
namespace {

// Reads and writes the property that each kind of value gear drives.
Vector2 Read(GObject* o, Vector2*) {
    // The pointer parameter only selects the overload and is not dereferenced; UpdateState passes
    // null.
    return o->GetXY();
}
void Write(GObject* o, const Vector2& v) {
    o->SetXY(v);
}
Vector4 Read(GObject* o, Vector4*) {
    return {o->GetWidth(), o->GetHeight(), o->GetScaleX(), o->GetScaleY()};
}
void Write(GObject* o, const Vector4& v) {
    o->SetSize(v.x, v.y);
    o->SetScale(v.z, v.w);
}
GearLookValue Read(GObject* o, GearLookValue*) {
    return {o->GetAlpha(), o->GetRotation(), o->IsGrayed(), o->IsTouchable()};
}
void Write(GObject* o, const GearLookValue& v) {
    o->SetAlpha(v.alpha);
    o->SetRotation(v.rotation);
    o->SetGrayed(v.grayed);
    o->SetTouchable(v.touchable);
}

}  // namespace

bool GearDisplay::IsVisibleOn(const std::string& page) const {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

void GearDisplay::Apply() {
    owner->SetGearVisible(!controller || IsVisibleOn(controller->GetSelectedPage()));
}

template <class V, GearBase::Kind K>
void GearValues<V, K>::Apply() {
    const auto it = values.find(controller->GetSelectedPage());
    const V& v = it != values.end() ? it->second : defaultValue;
    // The old lock state is put back afterwards, so an Apply nested in another does not release
    // the outer lock.
    const bool locked = owner->gearLocked;
    owner->gearLocked = true;
    if constexpr (K == GearBase::Text)
        owner->SetText(v);
    else if constexpr (K == GearBase::Icon)
        owner->SetIcon(v);
    else
        Write(owner, v);
    owner->gearLocked = locked;
}

template <class V, GearBase::Kind K>
void GearValues<V, K>::UpdateState() {
    V v;
    if constexpr (K == GearBase::Text)
        v = owner->GetText();
    else if constexpr (K == GearBase::Icon)
        v = owner->GetIcon();
    else
        v = Read(owner, static_cast<V*>(nullptr));
    const std::string& page = controller->GetSelectedPage();
    // On an unlisted page the default is overwritten, which changes the value of every other
    // unlisted page too.
    if (values.count(page))
        values[page] = v;
    else
        defaultValue = v;
}

// The template bodies live in this file, so a new value type or kind needs its own line here to
// link elsewhere.
template class GearValues<Vector2, GearBase::XY>;
template class GearValues<Vector4, GearBase::Size>;
template class GearValues<GearLookValue, GearBase::Look>;
template class GearValues<std::string, GearBase::Text>;
template class GearValues<std::string, GearBase::Icon>;

}  // namespace engine::ui
