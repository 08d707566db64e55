#pragma once

#include "channel/oskel/OskelAggregator.h"
#include "channel/sdk/ADResultHandler.h"

// The result relays of the aggregator's ads, one per ad kind.
class TolvoADListener {
public:
    static ADResultHandler& BannerHandler();
    static ADResultHandler& VideoHandler();
    static ADResultHandler& InterHandler();
    static ADResultHandler& BigNativeHandler();
    static ADResultHandler& FloatIconHandler();

    // The four callbacks of a request, each relaying through the handler.
    static OskelAdCallbacks Relays(ADResultHandler& handler);
};
