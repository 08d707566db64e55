#pragma once

#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainVeskoYSZCTongYiWindowCollect.h"

// The privacy-policy consent: agreeing stores the consent and lets start-up go on; refusing quits.
class VeskoYSZCTongYiWindow : public BoundWindow<MainVeskoYSZCTongYiWindowCollect> {
public:
    // The save key of the consent.
    static constexpr const char* kConsentKey = "yszcty";

    VeskoYSZCTongYiWindow();

    // Closes without agreeing.
    void OnSystemBackKey() override;

protected:
    void OnPageBuilt() override;

private:
    void Agree();
    void Refuse();
};
