#pragma once

// A way to ask the player for a store rating. The strategies of this build do nothing.
class RateBase {
public:
    virtual ~RateBase() = default;
    virtual void Rate() {}
};

// The strategy used while the game runs outside a store build.
class RateEditor : public RateBase {};

// The strategy of a build for the Android store.
class RateGooglePlay : public RateBase {};
