#pragma once

namespace engine {

// A component that wants the clicks of the canvas button on its object.
class TapReceiver {
public:
    virtual ~TapReceiver() = default;
    virtual void OnTap() = 0;
};

}  // namespace engine
