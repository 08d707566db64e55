#include "channel/ads/IDFAHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void IDFAHelper::RequestTrackingAuthorizationWithCompletionHandler(std::function<void(int)>) {
    // The platform asks the player itself; the line shows when the question went out.
    engine::Log::Info("IDFAHelper: tracking authorisation requested");
}

void IDFAHelper::OnSingletonWake() {
    engine::Engine::Instance().KeepAcrossLoads(GetSceneObject());
}
