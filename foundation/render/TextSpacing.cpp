/*
 * Spreads the characters of a text mesh by moving vertices after layout. The text is split into
 * lines, each line becomes a range in the triangle list (six vertices per quad), and each moved
 * corner is written back to the mesh, which has four vertices per quad. The ranges rely on one
 * quad per character, line feeds included.
 */
#include "foundation/render/TextSpacing.h"

#include <string>
#include <vector>

#include "engine/canvas/MeshBuilder.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/text/Utf8.h"

namespace {

// Characters per line, split at each line feed, empty lines kept.
std::vector<int> LineLengths(const std::string& text) {
    // Starts with one line, so empty text gives {0}; "AB", a line feed and "C" give {2, 1}.
    std::vector<int> lengths{0};
    for (char32_t ch : engine::Utf8::Decode(text)) {
        if (ch == U'\n')
            lengths.push_back(0);
        else
            ++lengths.back();
    }
    return lengths;
}

// Every line but the last also covers the line feed's quad that ends it; the last has none.
std::vector<TextSpacing::Line> LineRanges(const std::vector<int>& lengths) {
    std::vector<TextSpacing::Line> lines;
    lines.reserve(lengths.size());
    const int n = static_cast<int>(lengths.size());
    for (int i = 0; i < n; ++i) {
        const int len = lengths[static_cast<std::size_t>(i)];
        TextSpacing::Line line;
        if (i == 0) {
            // For lengths {2, 1} this line covers 0 to 17, the quads of A, B and the line feed;
            // the last line covers 18 to 23.
            line = {0, len * 6 + 5, len * 6 + 6};
        } else {
            const int previousEnd = lines.back()._endVertexIndex;
            line._startVertexIndex = previousEnd + 1;
            if (i < n - 1) {
                line._endVertexIndex = line._startVertexIndex + len * 6 + 5;
                line._vertexCount = len * 6 + 6;
            } else {
                // An empty last line ends before it starts, so Adjust skips it.
                line._endVertexIndex = previousEnd + len * 6;
                line._vertexCount = len * 6;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

void TextSpacing::Adjust(engine::MeshBuilder& mesh) {
    if (!IsLive() || mesh.VertexCount() == 0) return;
    const engine::Text* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("Missing Text component");
        return;
    }
    std::vector<engine::CanvasVertex> triangles = mesh.TriangleList();
    const int triangleCount = static_cast<int>(triangles.size());
    for (const Line& line : LineRanges(LineLengths(text->GetText()))) {
        // The first quad is skipped because its place is 0.
        for (int k = line._startVertexIndex + 6; k <= line._endVertexIndex; ++k) {
            // A text of one line gets a range six vertices too long, as it has no line feed; this
            // check drops them.
            if (k < 0 || k >= triangleCount) continue;
            const int place = (k - line._startVertexIndex) / 6;
            engine::CanvasVertex& v = triangles[static_cast<std::size_t>(k)];
            v.position.x += _textSpacing * static_cast<float>(place);
            // Corners 3 and 5 repeat corners 2 and 0 of the quad, which already carry the move.
            switch (k % 6) {
                // For the second quad, k = 6, 7, 8 go to mesh vertices 4, 5, 6, and k = 10 goes to
                // 7.
                case 0:
                case 1:
                case 2:
                    mesh.SetVertex(k - 2 * (k / 6), v);
                    break;
                case 4:
                    mesh.SetVertex(4 * (k / 6) + 3, v);
                    break;
                default:
                    break;
            }
        }
    }
}

void TextSpacing::ReadFields(const engine::FieldReader& fields) {
    _textSpacing = fields.ReadFloat("_textSpacing", _textSpacing);
}
