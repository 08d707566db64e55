/*
 * Dresses the finish sign for the current language and, on the GameEnd event, schedules the
 * effects to light up. Wake picks the material and starts listening, so the layout fields must be
 * read before it; OnTornDown stops listening.
 */
#include "gameplay/props/MapPropsEnd.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/timing/TweenTimers.h"
#include "ui/framework/UIManager.h"

void MapPropsEnd::ReadFields(const engine::FieldReader& fields) {
    MapProps::ReadFields(fields);
    fields.ReadRefs("triggerEffects", triggerEffects);
    triggerDelays = fields.ReadArray<float>("triggerDelays", triggerDelays);
    fields.ReadRef("changeLangMeshRender", changeLangMeshRender);
    if (fields.Has("chineseMat")) chineseMat = engine::Material::FromFields(fields.Object("chineseMat"));
    if (fields.Has("englishMat")) englishMat = engine::Material::FromFields(fields.Object("englishMat"));
}

void MapPropsEnd::Wake() {
    EventDispatcher::Singleton().AddListenerOnce(EventID::GameEnd, this, &MapPropsEnd::OnGameEnd);
    if (engine::MeshRenderer* sign = changeLangMeshRender.Get()) {
        const bool chinese = UIManager::Singleton().curLanguage == "chinese";
        // Any language other than "chinese" gets the English material. If the chosen one was not
        // supplied, the sign keeps the material it has.
        if (auto mat = chinese ? chineseMat : englishMat) sign->SetMaterial(mat);
    }
}

void MapPropsEnd::OnTornDown() {
    EventDispatcher::Singleton().RemoveListener(EventID::GameEnd, this, &MapPropsEnd::OnGameEnd);
}

// Effects and delays are paired by index, and each delay counts from this event, not from the
// previous effect: delays of 0.2 and 0.5 light the second effect at 0.5 s, not 0.7 s. An empty
// effect slot is skipped before its delay is checked.
void MapPropsEnd::OnGameEnd() {
    for (std::size_t i = 0; i < triggerEffects.size(); ++i) {
        engine::SceneObject* effect = triggerEffects[i].Get();
        if (!effect) continue;
        // The template must give one delay per effect; a missing one is a content fault.
        if (i >= triggerDelays.size()) {
            engine::Log::Error("MapPropsEnd: no delay for effect " + std::to_string(i));
            return;
        }
        // The timer holds a handle, not the raw pointer, because the effect may be destroyed
        // before the delay ends.
        const engine::Handle<engine::SceneObject> target(effect);
        TweenTimers::delayedCall(effect, triggerDelays[i], [target] {
            if (target) target->SetActive(true);
        });
    }
}
