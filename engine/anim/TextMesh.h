#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class TextPivot {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };

// Text shown in the 3D world, as state.
class TextMesh final : public Component {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    int fontSize = 0;  // 0: the font's own size
    float characterSize = 1.0f;
    Color color{1, 1, 1, 1};
    TextPivot anchor = TextPivot::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;

    // "text", "fontSize", "characterSize", "color", "anchor", "alignment".
    void ReadFields(const FieldReader& fields) override;

private:
    std::string text;
};

}  // namespace engine
