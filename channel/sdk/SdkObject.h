#pragma once

// Root of the channel-layer classes that are made by their full class name (channels and the
// payment and gift result receivers).
class SdkObject {
public:
    virtual ~SdkObject() = default;
};
