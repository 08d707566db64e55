#pragma once

#include "ui/framework/bindings/MainRemoveAdWindowCollect.h"
#include "ui/screens/garage/PanelWindow.h"

// The offer to remove ads for good.
class RemoveAdWindow final : public PanelWindow<MainRemoveAdWindowCollect> {
public:
    RemoveAdWindow() : PanelWindow("RemoveAdWindow") {}

protected:
    void OnPageBuilt() override;
};
