/*
 * Once built, keeps a handle to the child "mask" and gives it the blur shader; if no graph is
 * there, logs and leaves maskObj empty.
 */
#include "foundation/render/FrostedGlassComponent.h"

#include <string>

#include "engine/core/Log.h"

void FrostedGlassComponent::OnBuilt() {
    engine::ui::Widget* child = GetChild("mask");
    auto* graph = dynamic_cast<engine::ui::Graph*>(child);
    if (!graph) {
        engine::Log::Error("FrostedGlassComponent " + GetName() +
                           (child ? ": child \"mask\" is not a graph" : ": no child \"mask\""));
        return;
    }
    maskObj = graph;
    graph->SetShader(ShaderName);
}
