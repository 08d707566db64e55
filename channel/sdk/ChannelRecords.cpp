/*
 * Builds the envelope from JSON; without a readable ret, IsOK() is false.
 */
#include "channel/sdk/ChannelRecords.h"

XRsp XRsp::FromJson(const engine::Json& json) {
    XRsp r;
    r.ret = engine::JsonText::Get<std::string>(json, "ret").value_or("");
    r.error = engine::JsonText::Get<std::string>(json, "error").value_or("");
    return r;
}
