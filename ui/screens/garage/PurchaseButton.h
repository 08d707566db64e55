#pragma once

#include <cstdint>

namespace engine::ui {
class Button;
}

// A buy button of an offer window: it shows the product's price. This build sells nothing, so the
// press is taken and nothing is bought.
class PurchaseButton {
public:
    PurchaseButton() = delete;

    // With an iapSet row for `iapId`: the price text and the empty purchase handler. Without one the
    // button keeps its text and gets no handler.
    static void Bind(engine::ui::Button* button, std::int32_t iapId);
};
