#pragma once

#include "engine/core/Component.h"

namespace engine {

class VertexHelper;

// A component that changes the mesh of the canvas text on its object each time that mesh is
// rebuilt. The text hands the mesh to every effect; an effect checks its own active state.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(VertexHelper& mesh) = 0;

protected:
    // The text is rebuilt so that turning the effect on or off shows at once.
    void OnEnable() override;
    void OnDisable() override;

private:
    void RebuildText() const;
};

}  // namespace engine
