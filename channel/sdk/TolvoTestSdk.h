#pragma once

#include "channel/sdk/BaseSdk.h"

// The channel of test builds: every road that matters to a player succeeds at once (videos count as
// watched, payments and shares succeed), so rewards can be tried without ads or a store.
class TolvoTestSdk : public BaseSdk {
public:
    void OnCreate() override;
    void InitSdk(SdkAction success, SdkAction fail) override;
    void LoginGoogle(SdkActionOf<const std::string&, const std::string&> success, SdkAction fail) override;
    void Login(SdkAction success, SdkAction fail) override;
    void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) override;
    bool HasVideo() override;
    bool CanShareRecord() override;
    void ShareRecord(SdkAction success, SdkActionOf<const std::string&> fail, SdkAction cancel,
                     const std::string& title, const std::vector<std::string>& topics) override;
    void Pay(int price, const std::string& productId, const std::string& productName,
             const std::string& productDesc) override;
    void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                  SdkAction result) override;
};
