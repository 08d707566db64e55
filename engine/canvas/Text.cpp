/*
 * Builds the text's mesh, one quad per decoded character on a fixed-width grid, then lets the
 * object's mesh effects change it. The setters rebuild only when their value differs, while
 * ReadFields stores its values without rebuilding.
 */
#include "engine/canvas/Text.h"

#include <array>

#include "engine/canvas/MeshTweak.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"
#include "engine/text/Utf8.h"

namespace engine {

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    Rebuild();
}

void Text::SetFontSize(int value) {
    if (value == fontSize) return;
    fontSize = value;
    Rebuild();
}

void Text::SetColor(Color value) {
    if (value == color) return;
    color = value;
    Rebuild();
}

void Text::SetLineSpacing(float value) {
    if (value == lineSpacing) return;
    lineSpacing = value;
    Rebuild();
}

void Text::Rebuild() {
    // An effect that triggers a rebuild while adjusting the mesh returns here, so the mesh is not
    // cleared under it and the calls do not recurse.
    if (rebuilding) return;
    rebuilding = true;
    mesh.Clear();
    const float advance = CharacterAdvance();
    const float height = static_cast<float>(fontSize);
    int line = 0;
    int column = 0;
    for (char32_t ch : Utf8::Decode(text)) {
        const bool lineFeed = ch == U'\n';
        const float left = static_cast<float>(column) * advance;
        // A line feed still gets a quad, of zero width, so before the effects run character n owns
        // vertices 4n to 4n + 3.
        const float right = lineFeed ? left : left + advance;
        const float top = -static_cast<float>(line) * LineHeight();
        const float bottom = top - height;
        mesh.AddQuad(std::array<CanvasVertex, 4>{
            CanvasVertex{{left, top, 0}, color, {0, 1}}, CanvasVertex{{right, top, 0}, color, {1, 1}},
            CanvasVertex{{right, bottom, 0}, color, {1, 0}}, CanvasVertex{{left, bottom, 0}, color, {0, 0}}});
        if (lineFeed) {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    if (SceneObject* owner = GetSceneObject())
        for (MeshTweak* effect : owner->GetComponents<MeshTweak>()) effect->Adjust(mesh);
    rebuilding = false;
}

void Text::ReadFields(const FieldReader& fields) {
    text = fields.ReadString("text", text);
    fontSize = fields.ReadInt("fontSize", fontSize);
    color = fields.ReadColor("color", color);
    lineSpacing = fields.ReadFloat("lineSpacing", lineSpacing);
}

}  // namespace engine
