/*
 * Keeps one process-wide result handler per ad kind and turns a handler into the four callbacks
 * that an ad request takes. Each accessor builds its handler on first use and returns the same
 * object afterwards, so a listener added through it hears the results relayed later. A process
 * reset empties the listener lists but leaves the handlers standing.
 */
#include "channel/oskel/TolvoADListener.h"

#include <initializer_list>

#include "engine/core/ProcessState.h"

namespace {
// The handlers outlive every ad; what listens to them belongs to one run of the game.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    // A handler added to the class must join this list too, or its listeners carry over into the
    // next run.
    for (ADResultHandler* handler : {&TolvoADListener::BannerHandler(), &TolvoADListener::VideoHandler(),
                                     &TolvoADListener::InterHandler(), &TolvoADListener::BigNativeHandler(),
                                     &TolvoADListener::FloatIconHandler()})
        handler->ClearListeners();
});
}  // namespace

ADResultHandler& TolvoADListener::BannerHandler() {
    static ADResultHandler handler("BannerHandler");
    return handler;
}

ADResultHandler& TolvoADListener::VideoHandler() {
    static ADResultHandler handler("VideoHandler");
    return handler;
}

ADResultHandler& TolvoADListener::InterHandler() {
    static ADResultHandler handler("InterHandler");
    return handler;
}

ADResultHandler& TolvoADListener::BigNativeHandler() {
    static ADResultHandler handler("BigNativeHandler");
    return handler;
}

ADResultHandler& TolvoADListener::FloatIconHandler() {
    static ADResultHandler handler("FloatIconHandler");
    return handler;
}

// The callbacks keep only the handler's address, so the argument has to outlive the ad request.
OskelAdCallbacks TolvoADListener::Relays(ADResultHandler& handler) {
    ADResultHandler* h = &handler;  // the handlers live for the whole process
    return {[h] { h->InvokeOnShowSuccess(); }, [h] { h->InvokeOnShowFail(); },
            [h] { h->InvokeOnAdClicked(); }, [h] { h->InvokeOnAdClosed(); }};
}
