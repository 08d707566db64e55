#include "channel/sdk/SdkListener.h"

#include "engine/core/Log.h"

BaskSdkListener::BaskSdkListener(std::unique_ptr<IOnPayResult> payResult,
                                 std::unique_ptr<IOnGiftResult> giftResult)
    : payResult(std::move(payResult)), giftResult(std::move(giftResult)) {}

void BaskSdkListener::InvokeOnPayResult(bool success, const std::string& productId,
                                        const std::string& orderId, const std::string& failedCode,
                                        const std::string& failedMsg) const {
    if (payResult) payResult->OnPayResult(success, productId, orderId, failedCode, failedMsg);
}

void BaskSdkListener::InvokeOnGiftResult(bool success, int count, const std::string& productName) const {
    if (giftResult) giftResult->OnGiftResult(success, count, productName);
}

void TolvoSdkPayResult::OnPayResult(bool success, const std::string& productId, const std::string&,
                                    const std::string&, const std::string&) {
    if (success) engine::Log::Info("支付成功：" + productId);
}

void TolvoSdkGiftResult::OnGiftResult(bool, int, const std::string&) {}
