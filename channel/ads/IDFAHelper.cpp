#include "channel/ads/IDFAHelper.h"

#include "engine/core/Engine.h"

void IDFAHelper::RequestTrackingAuthorizationWithCompletionHandler(std::function<void(int)>) {}

void IDFAHelper::OnSingletonWake() {
    engine::Engine::Instance().KeepAcrossLoads(GetSceneObject());
}
