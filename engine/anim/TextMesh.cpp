#include "engine/anim/TextMesh.h"

#include "engine/scene/FieldReader.h"

namespace engine {

void TextMesh::ReadFields(const FieldReader& fields) {
    text = fields.ReadString("text", text);
    fontSize = fields.ReadInt("fontSize", fontSize);
    characterSize = fields.ReadFloat("characterSize", characterSize);
    color = fields.ReadColor("color", color);
    anchor = fields.ReadEnum("anchor", anchor,
                             {{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
    alignment = fields.ReadEnum(
        "alignment", alignment,
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
}

}  // namespace engine
