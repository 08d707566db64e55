/*
 * Each result is logged under the handler's name and then passed to the listeners of the matching
 * event.
 */
#include "channel/sdk/ADResultHandler.h"

#include <initializer_list>

#include "channel/sdk/TolvoSdk.h"

namespace {

// The log call comes before the look at the listeners, so a result that nobody listens to is still
// reported to the log.
void Relay(const std::string& name, const char* what, SdkEvent<>& event) {
    TolvoSdk::Log(name + what);
    if (event.HasHandlers()) event.Invoke();
}

}  // namespace

void ADResultHandler::InvokeOnShowSuccess() {
    Relay(_handlerName, " OnShowSuccess", OnShowSuccess);
}
void ADResultHandler::InvokeOnShowFail() {
    Relay(_handlerName, " OnShowFail", OnShowFail);
}
void ADResultHandler::InvokeOnAdClicked() {
    Relay(_handlerName, " OnAdClicked", OnAdClicked);
}
void ADResultHandler::InvokeOnAdClosed() {
    Relay(_handlerName, " OnAdClosed", OnAdClosed);
}

void ADResultHandler::ClearListeners() {
    for (SdkEvent<>* event : {&OnShowSuccess, &OnShowFail, &OnAdClicked, &OnAdClosed}) event->Clear();
}
