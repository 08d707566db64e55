#pragma once

#include "ui/framework/bindings/MainSelfInfoQueryWindowCollect.h"
#include "ui/screens/settings/NoticeWindow.h"

// The personal-information page of the privacy centre: version, game name and download channel.
class SelfInfoQueryWindow : public NoticeWindow<MainSelfInfoQueryWindowCollect> {
public:
    // The game's product name as the platform would report it.
    static constexpr const char* kProductName = "Car Battle";

    SelfInfoQueryWindow() : NoticeWindow("SelfInfoQueryWindow") {}

protected:
    void OnPageBuilt() override;
};
