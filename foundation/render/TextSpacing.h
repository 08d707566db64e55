#pragma once

#include "engine/canvas/MeshTweak.h"

// Letter spacing for the canvas text on its object: each character moves right by the spacing
// times its place in its line, so every line starts where it did.
class TextSpacing final : public engine::MeshTweak {
public:
    // The triangle-list vertices of one line of the text.
    struct Line {
        int _startVertexIndex = 0;
        int _endVertexIndex = 0;  // inclusive
        int _vertexCount = 0;
    };

    float _textSpacing = 1;  // extra horizontal distance per character

    void Adjust(engine::MeshBuilder& mesh) override;
    void ReadFields(const engine::FieldReader& fields) override;
};
