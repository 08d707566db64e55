#pragma once

#include <array>

#include "ui/framework/bindings/MainYinSiWindowCollect.h"
#include "ui/screens/settings/NoticeWindow.h"

// The privacy centre: five policy documents, each shown in the document page, and the
// personal-information page.
class YinSiWindow : public NoticeWindow<MainYinSiWindowCollect> {
public:
    // The build's fixed document links, in the order privacy policy, user agreement, other firms'
    // SDKs, system permissions, personal information collected.
    static const std::array<const char*, 5> documentLinks;

    YinSiWindow() : NoticeWindow("YinSiWindow") {}

protected:
    void OnPageBuilt() override;
};
