#pragma once

#include "ui/framework/BaseWindow.h"
#include "ui/screens/settings/WindowKit.h"

// A full-screen loading cover: its component and nothing else.
class FullScreenLoadingWindow : public BaseWindow {
public:
    FullScreenLoadingWindow() : BaseWindow("FullScreenLoadingWindow") {}

    void OnInit() override { WindowKit::BuildPane(*this); }
};
