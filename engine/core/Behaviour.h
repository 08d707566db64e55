#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component that the frame loop drives: Start before its first frame, fixed steps, frames and
// late frames while it is enabled and its object active.
class Behaviour : public Component {
public:
    ~Behaviour() override;
    bool HasStarted() const { return started; }

protected:
    virtual void Start() {}
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void LateFrame() {}
    virtual void OnFocusChanged(bool focus) { (void)focus; }
    virtual void OnSuspendChanged(bool pause) { (void)pause; }
    virtual void OnShutdown() {}

private:
    friend class Engine;
    friend class Component;
    int registryIndex = -1;
    bool started = false;
    bool startQueued = false;
};

}  // namespace engine
