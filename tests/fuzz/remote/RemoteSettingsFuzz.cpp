// Fuzz target over the remote settings reader: any answer must read or be refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "channel/ads/RemoteConfig.h"
#include "tests/fuzz/support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    std::string error;
    const auto config =
        RemoteConfig::Config::FromJson(std::string(reinterpret_cast<const char*>(data), size), &error);
    // A refused answer always says why.
    if (!config && error.empty()) __builtin_trap();
    if (config) (void)RemoteConfig::VersionNumber(config->version);
    return 0;
}
