/*
 * Closes the prompt and passes the store link from the remote settings to the platform's opener,
 * provided the link passes a check of its form and scheme. A refused link or a missing opener is
 * logged and nothing is opened. The opener is static, so it is shared by all instances and is
 * cleared when the process state resets.
 */
#include "ui/screens/settings/VersionUpdateWindow.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "channel/ads/RemoteConfig.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/WindowKit.h"

namespace {

// Entries must be lower case, because they are compared with a lowered scheme.
constexpr std::array<std::string_view, 4> kLinkSchemes{"https", "http", "itms-apps", "market"};

std::string LowerScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

VersionUpdateWindow::VersionUpdateWindow() : BoundWindow("VersionUpdateWindow") {}

void VersionUpdateWindow::OnPageBuilt() {
    WindowKit::OnClick(uis->okBtn, WindowKit::Bind(*this, &VersionUpdateWindow::Update));
    WindowKit::OnClick(uis->closeBtn, WindowKit::Bind(*this, &VersionUpdateWindow::CloseSelf));
}

bool VersionUpdateWindow::IsOpenableLink(const std::string& url) {
    if (url.find("://") == std::string::npos) return false;
    // Control characters, line breaks among them, are refused; bytes from 0x80 up pass.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return false;
    const std::string scheme = LowerScheme(url);
    return std::find(kLinkSchemes.begin(), kLinkSchemes.end(), scheme) != kLinkSchemes.end();
}

void VersionUpdateWindow::Update() {
    CloseSelf();
    const std::string url = RemoteConfig::Singleton().config.url;
    if (!IsOpenableLink(url)) {
        engine::Log::Error("VersionUpdateWindow: refused store link " + url);
        return;
    }
    if (!linkOpener) {
        engine::Log::Warning("VersionUpdateWindow: no link opener on this platform for " + url);
        return;
    }
    linkOpener(url);
}

namespace {
// The constant exists only to run the registration during static initialisation.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { VersionUpdateWindow::linkOpener = nullptr; });
}  // namespace
