#pragma once

#include <string>

#include "channel/sdk/BaseSdk.h"

// The fallback channel of a build whose channel has no binding: initialisation and login succeed,
// everything else keeps the contract's defaults.
class DemoSdk : public BaseSdk {
public:
    static void Log(const std::string& text);

    void OnCreate() override {}
    void InitSdk(SdkAction success, SdkAction fail) override;
    void LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction fail) override;
    void Login(SdkAction success, SdkAction fail) override;
};
