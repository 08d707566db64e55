#pragma once

#include "engine/core/Component.h"

namespace engine {

class MeshBuilder;

// A component that changes the mesh of the canvas text on its object each time that mesh is
// rebuilt. The text hands the mesh to every effect; an effect checks its own active state.
class MeshTweak : public Component {
public:
    virtual void Adjust(MeshBuilder& mesh) = 0;

protected:
    // The text is rebuilt so that turning the effect on or off shows at once.
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void RebuildText() const;
};

}  // namespace engine
