/*
 * Loads the settings of a world-space text from its scene fields, handing each reader the member's
 * present value and storing whatever comes back, with the two enums translated from their names in
 * the data.
 */
#include "engine/anim/TextMesh.h"

#include "engine/scene/FieldReader.h"

namespace engine {

void TextMesh::ReadFields(const FieldReader& fields) {
    text = fields.ReadString("text", text);
    fontSize = fields.ReadInt("fontSize", fontSize);
    characterSize = fields.ReadFloat("characterSize", characterSize);
    color = fields.ReadColor("color", color);
    // The names pair a row with a column, so "LowerCenter" becomes TextPivot::LowerCenter; a pivot
    // added to the enum can be named in data only once it has a pair here.
    anchor = fields.ReadEnum("anchor", anchor,
                             {{"UpperLeft", TextPivot::UpperLeft},
                              {"UpperCenter", TextPivot::UpperCenter},
                              {"UpperRight", TextPivot::UpperRight},
                              {"MiddleLeft", TextPivot::MiddleLeft},
                              {"MiddleCenter", TextPivot::MiddleCenter},
                              {"MiddleRight", TextPivot::MiddleRight},
                              {"LowerLeft", TextPivot::LowerLeft},
                              {"LowerCenter", TextPivot::LowerCenter},
                              {"LowerRight", TextPivot::LowerRight}});
    alignment = fields.ReadEnum(
        "alignment", alignment,
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
}

}  // namespace engine
