#pragma once

#include <functional>
#include <string>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainVersionUpdateWindowCollect.h"

// The prompt to update to a newer version: update closes it and opens the store link of the
// remote settings; close only closes. Messages and the back key are ignored.
class VersionUpdateWindow : public BoundWindow<MainVersionUpdateWindowCollect> {
public:
    // Hands a link to the device's browser or store; the platform sets it.
    using LinkOpener = std::function<void(const std::string& url)>;
    static inline LinkOpener linkOpener;

    VersionUpdateWindow();

    // Whether a link from the remote settings may go to the platform: web and store schemes only,
    // so a record cannot point the device at a local file or a script.
    static bool IsOpenableLink(const std::string& url);

protected:
    void OnPageBuilt() override;

private:
    void Update();
};
