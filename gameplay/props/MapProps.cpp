/*
 * Shared behaviour of the road props: the running flag, the z position reported to the runtime,
 * the asset folder and the one layout field they have in common. Subclasses supply the kind
 * through type() and override the rest where they differ.
 */
#include "gameplay/props/MapProps.h"

#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"

// These strings become folder names in resBasePath, so changing one also changes where that kind's
// templates are looked up: Diamond gives "Entities/MapProps/Diamond/".
const char* MapPropsTypeName(MapPropsType type) {
    switch (type) {
        case MapPropsType::Accelerator:
            return "Accelerator";
        case MapPropsType::End:
            return "End";
        case MapPropsType::Vehicle:
            return "Vehicle";
        case MapPropsType::Obstacle:
            return "Obstacle";
        case MapPropsType::SlowZone:
            return "SlowZone";
        case MapPropsType::Animated:
            return "Animated";
        case MapPropsType::Walker:
            return "Walker";
        case MapPropsType::Energy:
            return "Energy";
        case MapPropsType::Dead:
            return "Dead";
        case MapPropsType::AIStartPoint:
            return "AIStartPoint";
        case MapPropsType::AirObstacle:
            return "AirObstacle";
        case MapPropsType::Diamond:
            return "Diamond";
    }
    return "";
}

float MapProps::localZ() const {
    return GetTransform()->GetLocalPosition().z;
}

void MapProps::Enter() {
    _isRunning = true;
}

std::string MapProps::resBasePath() const {
    return std::string("Entities/MapProps/") + MapPropsTypeName(type()) + "/";
}

void MapProps::ReadFields(const engine::FieldReader& fields) {
    // The current value is passed as the fallback, so a default set by a subclass constructor can
    // stand when the layout omits the field.
    autoDestory = fields.ReadBool("autoDestory", autoDestory);
}
