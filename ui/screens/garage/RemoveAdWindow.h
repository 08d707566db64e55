#pragma once

#include "ui/framework/bindings/MainRemoveAdWindowCollect.h"
#include "ui/screens/garage/PanelWindow.h"

// The offer to remove ads for good.
class RemoveAdWindow final : public BoundPanelWindow<MainRemoveAdWindowCollect> {
public:
    RemoveAdWindow() : BoundPanelWindow("RemoveAdWindow") {}

protected:
    void OnPageBuilt() override;
};
