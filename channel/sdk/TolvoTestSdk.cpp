#include "channel/sdk/TolvoTestSdk.h"

#include "channel/sdk/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/text/Guid.h"
#include "engine/text/TextFormat.h"

void TolvoTestSdk::OnCreate() {
    engine::Log::Info("[TolvoTestSdk] OnCreate...");
    engine::Log::Info("[TolvoTestSdk] OnCreate Done!");
}

void TolvoTestSdk::InitSdk(SdkAction success, SdkAction) {
    engine::Log::Info("[TolvoTestSdk] InitSdk 成功！");
    SdkInvoke(success);
}

void TolvoTestSdk::LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction) {
    engine::Log::Info("[TolvoTestSdk] Login 成功！");
    SdkInvoke(success, AppConfig::TEST_LOGIN_USER_ID(), AppConfig::TEST_LOGIN_TOKEN());
}

void TolvoTestSdk::Login(SdkAction success, SdkAction) {
    SdkInvoke(success);
}

void TolvoTestSdk::ShowVideo(const std::string&, SdkAction success, SdkAction) {
    engine::Log::Info("[TolvoTestSdk] ShowVideo 成功！");
    SdkInvoke(success);
}

bool TolvoTestSdk::HasVideo() {
    engine::Log::Info("[TolvoTestSdk] HasVideo 返回true");
    return true;
}

bool TolvoTestSdk::CanShareRecord() {
    engine::Log::Info("[TolvoTestSdk] CanShareRecord 返回true");
    return true;
}

void TolvoTestSdk::ShareRecord(SdkAction success, SdkActionOf<const std::string&>, SdkAction,
                               const std::string&, const std::vector<std::string>&) {
    engine::Log::Info("[TolvoTestSdk] ShareRecord 分享成功!");
    SdkInvoke(success);
}

void TolvoTestSdk::Pay(int price, const std::string& productId, const std::string& productName,
                       const std::string& productDesc) {
    engine::Log::Info(engine::TextFormat::Format(
        "[TolvoTestSdk] Pay price:{0} productId:{1} productName:{2} productDesc:{3} 触发支付成功！", price,
        productId, productName, productDesc));
    if (const auto& listener = SdkListener())
        listener->InvokeOnPayResult(true, productId, engine::Guid::NewText(), "", "");
}

void TolvoTestSdk::ShareApp(const std::string&, const std::string&, const std::string&, SdkAction result) {
    engine::Log::Info("[TolvoTestSdk] ShareApp 分享成功!");
    SdkInvoke(result);
}
