/*
 * Finds the area of the client in two chained requests: first the address, then a lookup of that
 * address as JSON. Run gets both requests as functions, so it does no networking itself. A failure
 * in either step, a bad address, a missing host or a malformed answer ends in the fail action.
 */
#include "channel/web/AreaLookup.h"

#include <arpa/inet.h>

#include "channel/sdk/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/text/JsonText.h"

AreaData AreaLookup::OverseasArea() {
    AreaData a;
    a.country = "海外";
    a.short_name = a.province = a.city = a.area = a.isp = std::string();
    a.ip = "127.0.0.1";
    a.code = 200;
    a.desc = "success";
    return a;
}

bool AreaLookup::IsIpAddress(const std::string& text) {
    // Sixteen bytes hold an IPv6 address, the larger of the two forms; only the return value is
    // used.
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

void AreaLookup::Run(bool overseas, const IpRequest& getIp, const GetRequest& httpGet,
                     SdkActionOf<const AreaData&> success, Fail fail) {
    if (overseas) {
        SdkInvoke(success, OverseasArea());
        return;
    }
    // The actions are captured by value because the answer may come after Run has returned.
    getIp(
        [httpGet, success, fail](const std::string& ip) {
            if (!IsIpAddress(ip)) {
                engine::Log::Warning("[AreaLookup] 客户端地址不是 IP 地址，不做区域查询");
                SdkInvoke(fail, std::string("client address is not an IP address"));
                return;
            }
            const std::string host = AppConfig::NET().AREA_LOOKUP;
            if (host.empty()) {
                SdkInvoke(fail, std::string("area lookup service not configured"));
                return;
            }
            httpGet(
                host + "/json?ip=" + ip,
                [success, fail](const HttpGetSuccessResult& result) {
                    auto json = engine::JsonText::Parse(result.Data);
                    // The null test comes first, since text that cannot be parsed leaves nothing
                    // to ask is_object() of.
                    if (!json || !json->is_object()) {
                        engine::Log::Warning("[AreaLookup] 区域查询的回答不是 JSON 对象");
                        SdkInvoke(fail, std::string("area answer is not a JSON object"));
                        return;
                    }
                    SdkInvoke(success, AreaData::FromJson(*json));
                },
                fail);
        },
        fail);
}
