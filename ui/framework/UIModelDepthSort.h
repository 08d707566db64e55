#pragma once

#include <any>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

// Puts a 3D model shown inside a window at a depth given by that window's stacking position among
// the shown windows, so models of windows further back lie deeper. Recomputes late in the frame
// after a window opened or closed.
class UIModelDepthSort : public engine::Behaviour {
public:
    // Depth of one stacking step.
    static inline float defaultOffset = 900;

    // The UI object the model belongs to; setting it marks the depth for recomputation.
    engine::ui::Widget* GetParentUIObj() const { return parentUIObj.Get(); }
    void SetParentUIObj(engine::ui::Widget* value);
    float GetBaseOrder() const { return baseOrder; }
    // Added to the stacking order; comes from the object's set-up.
    float offset = 0;

    void MarkSortOrdeChange(int eid, const std::any& para);

    // "offset" from the template or scene that carries the model.
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;
    void OnTornDown() override;
    void LateFrame() override;

private:
    engine::Handle<engine::ui::Widget> parentUIObj;
    float baseOrder = 0;
    bool baseOrderChange = true;
};
