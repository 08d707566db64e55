#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "gameplay/props/MapProps.h"

// The finish line: the runtime ends the level 1 m past it; at the end it lights its effects one by
// one, and its sign shows the Chinese or the English text.
class MapPropsEnd : public MapProps {
public:
    std::vector<engine::Handle<engine::SceneObject>> triggerEffects;
    std::vector<float> triggerDelays;  // seconds, one per effect
    engine::Handle<engine::MeshRenderer> changeLangMeshRender;
    std::shared_ptr<engine::Material> chineseMat;
    std::shared_ptr<engine::Material> englishMat;

    MapPropsType type() const override { return MapPropsType::End; }
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;
    void OnTornDown() override;

private:
    void OnGameEnd();
};
