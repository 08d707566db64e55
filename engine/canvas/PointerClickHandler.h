#pragma once

namespace engine {

// A component that wants the clicks of the canvas button on its object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

}  // namespace engine
