#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/text/JsonText.h"

// Small records the channel classes of the mini-game hosts and the publisher platform share.

// The answer envelope of a bridge call: ret is "ok" on success.
struct XRsp {
    std::string ret;
    std::string error;

    bool IsOK() const { return ret == "ok"; }
    static XRsp FromJson(const engine::Json& json);
};

// The envelope with a typed payload.
template <class T>
struct XRspOf : XRsp {
    T data{};
};

struct InitSdkRsp {};

struct PayRsp {
    bool success = false;
    std::string productId;
    std::string orderId;
};

enum class H5AudioActionType : std::int32_t {
    Play = 1,
    Stop = 2,
    Pause = 3,
    Seek = 4,
    SetVolume = 5,
    SetLoop = 6
};

struct H5AudioActionData {
    H5AudioActionData(H5AudioActionType type, std::any param) : ActionType(type), Param(std::move(param)) {}
    H5AudioActionType ActionType;
    std::any Param;
};

struct H5AudioPrepareData {
    H5AudioPrepareData(std::string url, bool isLong) : url(std::move(url)), isLong(isLong) {}
    std::string url;
    bool isLong;
};

// The keys and commands of the mini-game audio messages.
struct H5AudioStrings {
    static constexpr const char* urls = "urls";
    static constexpr const char* call_back_id = "call_back_id";
    static constexpr const char* success = "success";
    static constexpr const char* error = "error";
    static constexpr const char* options = "options";
    static constexpr const char* url = "url";
    static constexpr const char* position = "position";
    static constexpr const char* loop = "loop";
    static constexpr const char* volume = "volume";
    static constexpr const char* ignores = "ignores";
    static constexpr const char* size = "size";
    static constexpr const char* INIT = "INIT";
    static constexpr const char* PRE_DOWNLOAD_AUDIO_FILES = "PRE_DOWNLOAD_AUDIO_FILES";
    static constexpr const char* PREPARE_AUDIO_INSTANCE = "PREPARE_AUDIO_INSTANCE";
    static constexpr const char* SET_VOLUME = "SET_VOLUME";
    static constexpr const char* SET_LOOP = "SET_LOOP";
    static constexpr const char* PLAY = "PLAY";
    static constexpr const char* STOP = "STOP";
    static constexpr const char* PAUSE = "PAUSE";
    static constexpr const char* SEEK = "SEEK";
    static constexpr const char* DESTROY = "DESTROY";
    static constexpr const char* PLAY_BGM = "PLAY_BGM";
    static constexpr const char* STOP_BGM = "STOP_BGM";
    static constexpr const char* GET_CACHE_SIZE = "GET_CACHE_SIZE";
    static constexpr const char* CLEAR_CACHE_AUDIO = "CLEAR_CACHE_AUDIO";
};

// A scene component without behaviour that marks an exit button.
class ExitBtnChecker final : public engine::Behaviour {};

// The publisher platform's records; they travel as JSON by field name.
namespace Nerra::Model {

struct User {
    std::int64_t last_login_time = 0;
    std::int64_t user_id = 0;
    std::string name;
    std::string token;
};

struct Account {};

struct Product {
    std::int32_t product_id = 0;
    std::string product_no;
    std::int32_t price = 0;
    std::string name;
};

struct OrderInfo {
    std::int32_t order_id = 0;
    Product product;
};

struct PayOrders {
    std::int32_t orders_num = 0;
    std::vector<OrderInfo> orders;
};

struct OrderInfoIOS {
    std::int32_t order_id = 0;
    Product product;
    std::string pay_url;
};

}  // namespace Nerra::Model
