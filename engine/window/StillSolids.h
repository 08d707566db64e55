#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/window/SceneFrame.h"

namespace engine {

// Gathers the solids that have stayed as they are for a while (road blocks, their scenery, parked
// props) into one world-space vertex list per patch of ground, so the road ahead is a few draws
// instead of dozens: the software rasteriser pays per draw and per corner, not per pixel. A solid
// that moves, changes or goes leaves its group on the frame it does (the group is rebuilt without
// it and the solid is drawn alone); see-through solids and solids without a source never join one.
class StillSolids {
public:
    // Frames a solid must stay unchanged before it joins a group, so what moves now and then does
    // not rebuild its group each time.
    static constexpr int SettleFrames = 30;
    // Edge of the square patches of ground (in x and z) one group gathers, in metres.
    static constexpr float PatchSize = 100.0f;

    // Solids drawn as one: of one patch, lit alike and seen by the same cameras.
    struct Group {
        std::uint64_t id = 0;     // the same while the group lives
        std::uint64_t stamp = 0;  // new whenever its members or any of them change
        Bounds bounds;
        // Bit i: the frame's camera i draws it (the last bit stands for every camera from there on).
        std::uint64_t cameras = 0;
        bool lit = true;
        bool closed = true;               // every member a closed mesh: faces turned away may be skipped
        std::vector<SceneSolid> members;  // along the road (z), then across it
    };
    // A group's corners in the world in one form: position, normal and colour per corner (the
    // scene renderer's vertex layout), three indices per triangle, every triangle wound as its
    // unmirrored mesh is.
    struct Baked {
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
        // Each member's run of the indices, as first index and count, so a camera may draw only
        // the members it sees.
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
    };
    static constexpr int FloatsPerCorner = 10;

    // Takes one frame's solids and cameras: updates the groups and notes which solids are drawn
    // alone.
    void Update(const SceneFrame& frame);
    // Whether `group` is drawn by the frame's camera `index`.
    static bool SeenBy(const Group& group, std::size_t index);
    const std::vector<const Group*>& Groups() const { return groups; }
    // Places in the last Update's solids of those no group draws, in their order.
    const std::vector<std::size_t>& Singles() const { return singles; }

    // The form `camera` draws `group` in: by its nearest point, as SceneWalk::FormAt says, so no
    // member is drawn lighter than it would be alone.
    static MeshForm DrawnForm(const Group& group, const SceneCameraView& camera);

    // The group's members in `form` (each member's own form where it has none so light), baked
    // into the world with their colours.
    static Baked Bake(const Group& group, MeshForm form);

private:
    // What a solid was when last seen, and since which frame it has stayed so.
    struct Track {
        SceneSolid solid;
        std::array<std::uint64_t, 2> meshStamps{};  // its mesh and lighter forms, as last seen
        bool opaqueMesh = true;
        long seen = -1, since = 0;
    };
    using Key = std::tuple<long, long, std::uint64_t, bool, bool>;  // patch x and z, cameras, lit, closed

    static std::array<std::uint64_t, 2> StampsOf(const Mesh& mesh);

    long frameNumber = 0;
    std::uint64_t lastStamp = 0;
    std::unordered_map<std::uint64_t, Track> tracks;
    std::map<Key, Group> byKey;
    std::vector<const Group*> groups;  // into byKey
    std::vector<std::size_t> singles;
};

}  // namespace engine
