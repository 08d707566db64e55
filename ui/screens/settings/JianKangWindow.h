#pragma once

#include "ui/framework/bindings/MainJianKangWindowCollect.h"
#include "ui/screens/settings/NoticeWindow.h"

// The healthy-play notice; its text lives in its component.
class JianKangWindow : public NoticeWindow<MainJianKangWindowCollect> {
public:
    JianKangWindow() : NoticeWindow("JianKangWindow") {}
};
