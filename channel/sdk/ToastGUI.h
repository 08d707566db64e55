#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "channel/sdk/SdkRecords.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProcessState.h"

// The look of the toast's label, made once.
struct ToastLabelStyle {
    bool richText = true;
    int padding = 2, margin = 2, border = 2;
    bool centred = true;
    float colour[4] = {1, 1, 1, 1};
    int fontSize = 0;
};

// What the immediate-mode interface pass offers the toast.
class IToastPainter {
public:
    virtual ~IToastPainter() = default;
    virtual int GetDepth() const = 0;
    virtual void SetDepth(int depth) = 0;
    virtual void DrawTexture(const SdkRect& rect, const std::string& texturePath) = 0;
    virtual void DrawLabel(const SdkRect& rect, const std::string& text, const ToastLabelStyle& style) = 0;
};

// The channel layer's own toast: one persistent component on "TOLVO_TOAST_GUI". A new toast replaces
// the one on screen; it never takes input.
class ToastGUI final : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "TOLVO_TOAST_GUI";
    static constexpr const char* kBackgroundPath = "TolvoKilnTool/TOLVO_KILN_TOAST_BACKGROUND";
    static constexpr int kDepth = 30000;

    // Single-line text size in pixels at a font size.
    using TextMeasurer = std::function<SdkVector2(const std::string& text, int fontSize)>;

    // The toast, made under a lock on first use; none while no engine runs.
    static ToastGUI* Instance();
    // Replaces the measurer (the platform's font); none restores the built-in estimate.
    static void SetTextMeasurer(TextMeasurer measurer);

    // Shows `text` for `duration` seconds of unscaled time; answers the popup id (1 for the first).
    int Show(const std::string& text, float duration);
    // The interface pass: background, then text, at the toast's depth; the previous depth comes back.
    void OnGUI(IToastPainter& painter) const;

    bool IsPlaying() const { return playing; }
    const std::string& Content() const { return content; }
    int FontSize() const { return style.fontSize; }
    const SdkRect& BackgroundRect() const { return backgroundRect; }
    const SdkRect& LabelRect() const { return labelRect; }
    float Elapsed() const { return elapsed; }

protected:
    void Update() override;

private:
    void Layout();
    static SdkVector2 Measure(const std::string& text, int fontSize);

    static inline engine::Handle<ToastGUI> instance;
    static inline const bool resetRegistered = engine::ProcessState::OnReset([] { instance.Reset(); });
    static inline std::mutex lock;

    std::string content;
    ToastLabelStyle style;
    SdkRect backgroundRect, labelRect;
    bool playing = false;
    float elapsed = 0, duration = 0;
    int popupId = 0;
};
