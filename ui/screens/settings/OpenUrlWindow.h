#pragma once

#include "ui/framework/bindings/MainOpenUrlWindowCollect.h"
#include "ui/screens/settings/NoticeWindow.h"

// The document page the privacy centre opens with a link; it shows its component as built.
class OpenUrlWindow : public NoticeWindow<MainOpenUrlWindowCollect> {
public:
    OpenUrlWindow() : NoticeWindow("OpenUrlWindow") {}
};
