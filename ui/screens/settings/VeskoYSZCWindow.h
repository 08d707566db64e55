#pragma once

#include "ui/framework/bindings/MainVeskoYSZCWindowCollect.h"
#include "ui/screens/settings/NoticeWindow.h"

// The privacy-policy page; its text lives in its component.
class VeskoYSZCWindow : public NoticeWindow<MainVeskoYSZCWindowCollect> {
public:
    VeskoYSZCWindow() : NoticeWindow("VeskoYSZCWindow") {}
};
