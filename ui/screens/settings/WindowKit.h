#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "ui/framework/BaseWindow.h"

// What the settings, prompt and compliance windows share: click wiring and the ad offers on shows
// and hides.
class WindowKit {
public:
    WindowKit() = delete;

    // Replaces the button's click listeners by `action`; nothing when the button is gone.
    static void OnClick(const engine::Handle<engine::ui::Button>& button, std::function<void()> action);
    // Makes a tap on the window's dark background mask run `action`, when the window has a mask.
    static void OnMaskTap(BaseWindow& window, std::function<void()> action);
    // An action that runs `step` (of the window's class or a base) on the window while it lives.
    template <class W, class S>
    static std::function<void()> Bind(W& window, void (S::*step)()) {
        static_assert(std::is_base_of_v<S, W>);
        engine::Handle<W> self(&window);
        return [self, step] {
            if (W* w = self.Get()) (w->*step)();
        };
    }

    // Offers an interstitial; it shows only when the channel has one ready.
    static void OfferInterstitial();
    static void ShowBanner();
};
