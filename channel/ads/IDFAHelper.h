#pragma once

#include <functional>

#include "foundation/events/SingletonBehaviour.h"

// Answers the ad-tracking permission question. On the platforms of this build the status is always
// authorised and the request never calls back, so callers must not wait for it.
class IDFAHelper final : public SingletonBehaviour<IDFAHelper> {
public:
    // The platform's scale: 0 not determined, 1 restricted, 2 denied, 3 authorised.
    static constexpr int kAuthorized = 3;

    void RequestTrackingAuthorizationWithCompletionHandler(std::function<void(int)> getResult);
    int GetAppTrackingAuthorizationStatus() const { return kAuthorized; }

protected:
    void OnSingletonWake() override;
};
