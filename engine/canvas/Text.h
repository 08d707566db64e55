#pragma once

#include <string>

#include "engine/canvas/MeshBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A canvas text label, headless: it keeps its text and the mesh a renderer would draw.
//
// Mesh layout, which mesh effects count on: one quad per character (line feeds included) in text
// order, so six triangle-list corners and four stored vertices each. Characters sit left to right
// with a fixed advance; a line feed is a zero-width quad where the next character would have
// been, and the following line starts again at x 0, one line height lower (y grows upwards).
class Text final : public Component {
public:
    const std::string& GetText() const { return text; }
    // Rebuilds the mesh when the text changed.
    void SetText(std::string value);
    int GetFontSize() const { return fontSize; }
    void SetFontSize(int value);
    Color GetColor() const { return color; }
    void SetColor(Color value);
    // Line height in font sizes.
    float GetLineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);

    // Width of every character: a monospaced stand-in for the font's metrics.
    float CharacterAdvance() const { return static_cast<float>(fontSize) * 0.5f; }
    float LineHeight() const { return static_cast<float>(fontSize) * lineSpacing; }

    // Lays the text out afresh and hands the mesh to the object's mesh effects in component order.
    void Rebuild();
    const MeshBuilder& GetMesh() const { return mesh; }

    void ReadFields(const FieldReader& fields) override;

protected:
    void Wake() override { Rebuild(); }

private:
    std::string text;
    int fontSize = 14;
    Color color;
    float lineSpacing = 1;
    MeshBuilder mesh;
    bool rebuilding = false;  // an effect that touches the text mid-rebuild must not recurse
};

}  // namespace engine
