#pragma once

#include <memory>
#include <string>

#include "channel/sdk/SdkObject.h"

// Receives payment results of a channel.
class IOnPayResult {
public:
    virtual ~IOnPayResult() = default;
    virtual void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                             const std::string& failedCode, const std::string& failedMsg) = 0;
};

// Receives gift-code results of a channel.
class IOnGiftResult {
public:
    virtual ~IOnGiftResult() = default;
    virtual void OnGiftResult(bool success, int count, const std::string& productName) = 0;
};

// The listener a channel reports payment and gift results to; it hands each report to the held
// receiver, or drops it when there is none.
class BaskSdkListener {
public:
    BaskSdkListener(std::unique_ptr<IOnPayResult> payResult, std::unique_ptr<IOnGiftResult> giftResult);

    void InvokeOnPayResult(bool success, const std::string& productId, const std::string& orderId,
                           const std::string& failedCode, const std::string& failedMsg) const;
    void InvokeOnGiftResult(bool success, int count, const std::string& productName) const;

private:
    std::unique_ptr<IOnPayResult> payResult;
    std::unique_ptr<IOnGiftResult> giftResult;
};

// The game's payment receiver: a success is only logged (nothing in the game sells yet).
class TolvoSdkPayResult final : public SdkObject, public IOnPayResult {
public:
    void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                     const std::string& failedCode, const std::string& failedMsg) override;
};

// The game's gift-code receiver; gift codes grant nothing in this game.
class TolvoSdkGiftResult final : public SdkObject, public IOnGiftResult {
public:
    void OnGiftResult(bool success, int count, const std::string& productName) override;
};
