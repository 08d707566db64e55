#pragma once

#include "ui/framework/BaseWindow.h"

// A full-screen loading cover: its component and nothing else.
class FullScreenLoadingWindow : public BaseWindow {
public:
    FullScreenLoadingWindow() : BaseWindow("FullScreenLoadingWindow") {}

    void OnInit() override { BuildOwnPane(); }
};
