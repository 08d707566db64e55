#pragma once

#include "engine/canvas/TapReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProcessState.h"

// The more-games button: visible only when the channel offers a more-games page; a press opens it.
// It sits on an on-screen canvas button, which hands it the presses.
class MoreGame final : public engine::Behaviour, public engine::TapReceiver {
public:
    // The last button made; reads as none once it is destroyed.
    static MoreGame* Instance() { return instance.Get(); }

    // Shows the button when the channel has a more-games page; otherwise leaves it as it is.
    void ShowMoreGame();
    void HideMoreGame();
    // The button was pressed.
    void OnTap() override;

protected:
    void Wake() override;

private:
    static inline engine::Handle<MoreGame> instance;
    static inline const bool resetRegistered = engine::ProcessState::OnReset([] { instance.Reset(); });
};
