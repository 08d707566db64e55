#pragma once

#include <functional>
#include <string>

#include "channel/sdk/SdkRecords.h"

// The coarse area of the client address, from the public IP-to-area lookup service.
class AreaLookup {
public:
    using Fail = SdkActionOf<const std::string&>;
    using IpSuccess = SdkActionOf<const std::string&>;
    using GetSuccess = SdkActionOf<const HttpGetSuccessResult&>;
    using IpRequest = std::function<void(IpSuccess, Fail)>;
    using GetRequest = std::function<void(const std::string& url, GetSuccess, Fail)>;

    static constexpr int kTimeOutSeconds = 60;

    // Overseas: the fixed overseas area at once. Otherwise the client address, then the lookup of it.
    // The address comes from a server's answer, so only an IP address goes into the query.
    static void Run(bool overseas, const IpRequest& getIp, const GetRequest& httpGet,
                    SdkActionOf<const AreaData&> success, Fail fail);
    static AreaData OverseasArea();
    // A literal IPv4 or IPv6 address.
    static bool IsIpAddress(const std::string& text);
};
