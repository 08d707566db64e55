#pragma once

#include <any>
#include <cstdint>
#include <string>

// A queued lobby popup, handed to the main menu window as its message 3; the main menu opens the
// queue lowest priority first. The main menu window names it MainWindow::PopupWindowInfo.
struct PopupWindowInfo {
    std::string winName;
    // 0 opens the window without a message.
    std::int32_t msgId = 0;
    std::any para;
    std::int32_t priority = 100;
};
