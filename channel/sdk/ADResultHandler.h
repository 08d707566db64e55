#pragma once

#include <string>

#include "channel/sdk/SdkEvent.h"

// Relays the four results of one ad kind (shown, failed to show, clicked, closed) to listeners,
// tracing each under the handler's name.
class ADResultHandler {
public:
    explicit ADResultHandler(std::string handlerName = "unknown") : _handlerName(std::move(handlerName)) {}

    const std::string& HandlerName() const { return _handlerName; }

    void InvokeOnShowSuccess();
    void InvokeOnShowFail();
    void InvokeOnAdClicked();
    void InvokeOnAdClosed();
    // Drops every listener of the four results.
    void ClearListeners();

    SdkEvent<> OnShowSuccess;
    SdkEvent<> OnShowFail;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdClosed;

private:
    std::string _handlerName;
};
