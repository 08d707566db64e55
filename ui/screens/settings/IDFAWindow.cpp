/*
 * Leads from a notice to the tracking permission request. The button and a timer on the content
 * pane both run Continue, and OnClose cancels the timer, so a tap leaves no second request
 * waiting.
 */
#include "ui/screens/settings/IDFAWindow.h"

#include "channel/ads/IDFAHelper.h"
#include "engine/core/Log.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/WindowKit.h"

IDFAWindow::IDFAWindow() : BoundWindow("IDFAWindow") {}

void IDFAWindow::OnPageBuilt() {
    WindowKit::OnClick(uis->onBtn, WindowKit::Bind(*this, &IDFAWindow::Continue));
    TweenTimers::delayedCall(GetContentPane(), kAutoContinueSeconds,
                             WindowKit::Bind(*this, &IDFAWindow::Continue));
}

void IDFAWindow::OnClose() {
    // The pane lives on through the close animation; its pending wait must not ask a second time.
    TweenTimers::cancel(GetContentPane());
}

void IDFAWindow::Continue() {
    // Stored before the request, so the flag is set whatever the answer is and even when there is
    // no helper to ask.
    Archive::SetNoNeedTipsIDFA();
    CloseSelf();
    engine::Log::Info("IDFAWindow: 请求广告追踪权限");
    if (IDFAHelper* helper = IDFAHelper::Singleton())
        helper->RequestTrackingAuthorizationWithCompletionHandler(nullptr);
    else
        engine::Log::Warning("IDFAWindow: no IDFAHelper in the scene, the tracking permission is not asked");
}
