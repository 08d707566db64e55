/*
 * Splits each frame's solids into those drawn alone and those unchanged long enough to share a
 * group, and can flatten a group into a single world-space vertex and index list. Tracks remember
 * how each source looked on its last frame, and the keyed groups persist between frames so that
 * their stamps can tell whether an earlier bake still holds. DrawnForm picks the mesh form a
 * camera needs, and Bake builds the lists for it. Group pointers and single indices belong to the
 * latest Update, which has to run before either is read.
 */
#include "engine/window/StillSolids.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/window/SceneWalk.h"

namespace engine {
namespace {

// A colour list whose length differs from the vertex list counts as no colours at all, as it does
// in Bake, so such a mesh is opaque here.
bool OpaqueColors(const Mesh& mesh) {
    const auto& colors = mesh.Colors();
    return colors.size() != mesh.Vertices().size() ||
           std::all_of(colors.begin(), colors.end(), [](const Color& c) { return c.a >= 1.0f; });
}

bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Whether two sightings of a solid draw the same (its mesh's own changes are told by its stamps).
bool SameSolid(const SceneSolid& a, const SceneSolid& b) {
    // The comparison is exact, so the slightest drift in placement or tint starts the wait again.
    return a.mesh == b.mesh && a.model == b.model && SameColor(a.color, b.color) && a.lit == b.lit &&
           a.layer == b.layer;
}

// Patches are centred on the axes, so a road along z lies in one row of them.
long PatchOf(float at) {
    // Adding a half before the floor centres patch 0 on the axis: -50 and 49 both give 0, while 50
    // gives 1. The clamp below keeps the cast to long within range.
    const float patch = std::floor(at / StillSolids::PatchSize + 0.5f);
    // A solid somewhere no float can say shares one far patch with its like.
    return std::isfinite(patch) ? static_cast<long>(std::clamp(patch, -1e6f, 1e6f)) : 0;
}

// Writes ten floats, which must stay equal to FloatsPerCorner because Bake divides by it to count
// corners.
void Put(std::vector<float>& out, const Vector3& p, const Vector3& n, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

std::array<std::uint64_t, 2> StillSolids::StampsOf(const Mesh& mesh) {
    return {mesh.Stamp(), mesh.FarForm() ? mesh.FarForm()->Stamp() : 0};
}

// Cameras from index 63 upward share the top bit, so camera 70 gets true when any camera from 63
// on shows the group's layer.
bool StillSolids::SeenBy(const Group& group, std::size_t index) {
    return (group.cameras >> std::min<std::size_t>(index, 63)) & 1u;
}

// Works in three passes: sort the solids by their tracks, forget tracks and groups that are gone,
// then refresh the groups. Call it once per frame, since frameNumber is the clock for both the
// settling time and the test for having been seen last frame.
void StillSolids::Update(const SceneFrame& frame) {
    const std::vector<SceneSolid>& solids = frame.solids;
    ++frameNumber;
    singles.clear();
    std::map<Key, std::vector<std::size_t>> settled;
    for (std::size_t i = 0; i < solids.size(); ++i) {
        const SceneSolid& solid = solids[i];
        // Without a source a solid can't be followed between frames, and without bounds it has no
        // patch.
        if (solid.source == 0 || !solid.mesh || !solid.bounds || solid.color.a < 1.0f) {
            singles.push_back(i);
            continue;
        }
        Track& t = tracks[solid.source];
        const std::array<std::uint64_t, 2> stamps = StampsOf(*solid.mesh);
        // A new track has seen at -1, which never equals the previous frame's number, so it is
        // filled in here. A source listed twice in one frame also lands here each time and
        // therefore never settles.
        if (t.seen != frameNumber - 1 || !SameSolid(t.solid, solid) || t.meshStamps != stamps) {
            t.solid = solid;
            t.meshStamps = stamps;
            t.opaqueMesh = OpaqueColors(*solid.mesh);
            t.since = frameNumber;
        }
        t.seen = frameNumber;
        // A solid last changed in frame 100 is drawn alone through frame 129 and joins a group in
        // frame 130.
        if (!t.opaqueMesh || frameNumber - t.since < SettleFrames) {
            singles.push_back(i);
            continue;
        }
        std::uint64_t cameras = 0;
        for (std::size_t c = 0; c < frame.cameras.size(); ++c)
            if (LayerShows(frame.cameras[c].cullingMask, solid.layer))
                cameras |= std::uint64_t{1} << std::min<std::size_t>(c, 63);
        // The centre alone decides the patch, so a long solid belongs to one group whole and the
        // group's bounds may reach past the patch.
        const Vector3 at = solid.bounds->center;
        settled[{PatchOf(at.x), PatchOf(at.z), cameras, solid.lit, solid.mesh->IsClosed()}].push_back(i);
    }
    // A source missing for one frame loses its track and has to settle afresh when it returns.
    std::erase_if(tracks, [&](const auto& entry) { return entry.second.seen != frameNumber; });

    std::erase_if(byKey, [&](const auto& entry) { return !settled.contains(entry.first); });
    groups.clear();
    for (auto& [key, members] : settled) {
        // Along the road first, so the members a camera sees lie side by side in the group's lists.
        std::sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            // The source breaks ties, so solids with equal centres can't swap places between
            // frames and make an unchanged group look new.
            const Vector3 &pa = solids[a].bounds->center, &pb = solids[b].bounds->center;
            return std::tie(pa.z, pa.x, solids[a].source) < std::tie(pb.z, pb.x, solids[b].source);
        });
        // Map nodes stay put when other keys are inserted, so the pointers gathered in groups
        // remain valid through the loop.
        Group& g = byKey[key];
        // The tracks say no member changed while settled, so the same members in the same order
        // are the same group.
        const bool same =
            g.members.size() == members.size() &&
            std::equal(members.begin(), members.end(), g.members.begin(),
                       [&](std::size_t i, const SceneSolid& m) { return solids[i].source == m.source; });
        if (!same || g.id == 0) {
            // Ids and stamps come from one counter that starts above 0, so an id of 0 marks a
            // group just created. The first group gets id 1 and stamp 2; a later rebuild changes
            // only the stamp.
            if (g.id == 0) g.id = ++lastStamp;
            g.stamp = ++lastStamp;
            g.cameras = std::get<2>(key);
            g.lit = std::get<3>(key);
            g.closed = std::get<4>(key);
            g.members.clear();
            for (std::size_t i : members) g.members.push_back(solids[i]);
            // A key enters settled only together with a member, so there is a front to start from.
            g.bounds = *g.members.front().bounds;
            for (const SceneSolid& m : g.members) g.bounds.Encapsulate(*m.bounds);
        }
        groups.push_back(&g);
    }
}

MeshForm StillSolids::DrawnForm(const Group& group, const SceneCameraView& camera) {
    // Clamping the camera into the bounds gives the group's nearest point: with x from 0 to 100, a
    // camera at 130 is measured from 100. A camera inside is measured from its own position.
    return SceneWalk::FormAt(glm::clamp(camera.position, group.bounds.Min(), group.bounds.Max()), camera);
}

StillSolids::Baked StillSolids::Bake(const Group& group, MeshForm form) {
    Baked out;
    std::size_t dropped = 0;
    for (const SceneSolid& member : group.members) {
        const Mesh& mesh = member.mesh->InForm(form);
        const auto& v = mesh.Vertices();
        const auto& normals = mesh.Normals();
        const auto& colors = mesh.Colors();
        const auto& tri = mesh.Triangles();
        const bool ownNormals = normals.size() == v.size(), ownColors = colors.size() == v.size();
        const glm::mat3 turn(member.model);
        // A mirroring placement turns the winding around: wind it back, so one face culling suits
        // every member.
        const bool mirrored = glm::determinant(turn) < 0;
        const auto world = [&](const Vector3& p) { return Vector3(member.model * Vector4(p, 1.0f)); };
        const auto colorAt = [&](std::size_t at) {
            return ownColors ? Times(member.color, colors[at]) : member.color;
        };
        const auto inRange = [&](std::size_t i) {
            for (std::size_t k = 0; k < 3; ++k)
                if (tri[i + k] < 0 || static_cast<std::size_t>(tri[i + k]) >= v.size()) return false;
            return true;
        };
        // Indices are relative to the whole list: if earlier members wrote 24 corners, or 240
        // floats, this one starts at 24.
        const std::uint32_t base = static_cast<std::uint32_t>(out.vertices.size() / FloatsPerCorner);
        const std::size_t firstIndex = out.indices.size();
        if (ownNormals)
            for (std::size_t at = 0; at < v.size(); ++at)
                Put(out.vertices, world(v[at]), turn * normals[at], colorAt(at));
        // Used only for flat faces, where corners are appended triangle by triangle.
        std::uint32_t next = base + static_cast<std::uint32_t>(ownNormals ? v.size() : 0);
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            if (!inRange(i)) {
                ++dropped;
                continue;
            }
            std::array<std::uint32_t, 3> corner{};
            if (ownNormals) {
                for (std::size_t k = 0; k < 3; ++k) corner[k] = base + static_cast<std::uint32_t>(tri[i + k]);
            } else {
                // Flat faces: each triangle its own corners with the face's normal.
                const Vector3 a = v[tri[i]], b = v[tri[i + 1]], c = v[tri[i + 2]];
                Vector3 n = glm::cross(b - a, c - a);
                // A triangle without area has a zero cross product, and normalizing that would
                // give NaN.
                n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::size_t at = static_cast<std::size_t>(tri[i + k]);
                    Put(out.vertices, world(v[at]), turn * n, colorAt(at));
                    corner[k] = next++;
                }
            }
            // Swapping two corners reverses the winding, so 4, 5, 6 becomes 4, 6, 5.
            if (mirrored) std::swap(corner[1], corner[2]);
            out.indices.insert(out.indices.end(), corner.begin(), corner.end());
        }
        // Pushed even when a member added no triangles, so ranges and members keep matching by
        // index.
        out.ranges.push_back({firstIndex, out.indices.size() - firstIndex});
    }
    if (dropped > 0)
        Log::Warning("StillSolids: meshes name corners they do not have; " + std::to_string(dropped) +
                     " of their triangles are not drawn");
    return out;
}

}  // namespace engine
