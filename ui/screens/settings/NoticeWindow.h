#pragma once

#include "ui/framework/BoundWindow.h"
#include "ui/screens/settings/WindowKit.h"

// A window that shows its component and closes with its button `closeBtn` or the back key: the
// compliance pages. Subclasses that add to the page call this OnPageBuilt first.
template <class Collect>
class NoticeWindow : public BoundWindow<Collect> {
public:
    using BoundWindow<Collect>::BoundWindow;

    void OnSystemBackKey() override { CloseSelf(); }

protected:
    void OnPageBuilt() override {
        WindowKit::OnClick(this->uis->closeBtn, WindowKit::Bind(*this, &NoticeWindow::CloseSelf));
    }
    using BoundWindow<Collect>::CloseSelf;
};
