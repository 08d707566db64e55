#include "channel/sdk/DemoSdk.h"

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/TolvoSdk.h"

void DemoSdk::Log(const std::string& text) {
    TolvoSdk::Log("[DEMO_SDK] " + text);
}

void DemoSdk::InitSdk(SdkAction success, SdkAction) {
    Log("InitSdk 直接成功");
    SdkInvoke(success);
}

void DemoSdk::LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction) {
    Log("Login 直接成功");
    SdkInvoke(success, AppConfig::TEST_LOGIN_USER_ID(), AppConfig::TEST_LOGIN_TOKEN());
}

void DemoSdk::Login(SdkAction success, SdkAction) {
    Log("Login 直接成功");
    SdkInvoke(success);
}
