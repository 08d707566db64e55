#pragma once

// Small build-wide tests of the channel layer.
class CommonTool {
public:
    // Whether this is an overseas build: by the build channel, and for the aggregator builds by the
    // sub-channel the channel reports (which creates the facade when it does not exist yet).
    static bool IsSeaApp();
};
