#include "ui/screens/settings/SelfInfoQueryWindow.h"

#include "channel/sdk/AppConfig.h"
#include "engine/ui/TextField.h"

namespace {

void SetField(const engine::Handle<engine::ui::TextField>& field, const std::string& text) {
    if (engine::ui::TextField* f = field.Get()) f->SetText(text);
}

}  // namespace

void SelfInfoQueryWindow::OnPageBuilt() {
    NoticeWindow::OnPageBuilt();
    // The label spacing lines the values up in the package's font.
    SetField(uis->versionTxt, "版本号:    " + AppConfig::VERSION());
    SetField(uis->gameNameTxt, std::string("游戏名称:   ") + kProductName);
    SetField(uis->downloadChannelTxt, "下载渠道:   官网");
}
