/*
 * Turns the motion of two blade markers into a fading strip mesh. Update takes samples into
 * _points, and AddSample gives each one a block of entries in _smoothedPoints, which Smooth later
 * overwrites with a curve. Both lists drop expired points every frame, and Rebuild makes the mesh
 * from the smoothed list alone. The mesh object hangs under root with an identity transform, so
 * root has to be set before Start for vertices and object to share one space.
 */
#include "gameplay/weapons/WeaponTrail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldReader.h"

namespace {

// The curve passes through the inner points: t = 0 gives p1 and t = 1 gives p2, while p0 and p3
// only shape the tangents. Neighbouring segments therefore meet without a gap.
engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                           const engine::Vector3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

float Blend(float a, float b, float f) {
    return a + (b - a) * f;
}
engine::Color Blend(const engine::Color& a, const engine::Color& b, float f) {
    return {Blend(a.r, b.r, f), Blend(a.g, b.g, f), Blend(a.b, b.b, f), Blend(a.a, b.a, f)};
}

// Two samples of a list at position x: the blend of floor and ceil, kept inside the list.
template <class T>
T SampleList(const std::vector<T>& list, float x) {
    // The list must not be empty; ColorAt and SizeAt check that first. With four entries, x = 1.25
    // blends entries 1 and 2 at 0.25. A whole x above 0, or one past the end, can bring both
    // indices together, and f is then 0 instead of a division by zero.
    const int count = static_cast<int>(list.size());
    int lower = static_cast<int>(std::floor(x));
    int upper = std::clamp(static_cast<int>(std::ceil(x)), 1, std::max(1, count - 1));
    lower = std::clamp(lower, 0, count - 1);
    upper = std::clamp(upper, 0, count - 1);
    const float f =
        lower == upper
            ? 0.0f
            : engine::Maths::ClampUnit((x - static_cast<float>(lower)) / static_cast<float>(upper - lower));
    return Blend(list[static_cast<std::size_t>(lower)], list[static_cast<std::size_t>(upper)], f);
}

}  // namespace

// A field that is absent keeps its current value. subdivisions is held at 0 or more because Smooth
// divides by subdivisions + 1. The two vertex distances are squared only in Start, so a later
// change to them has no effect on Update.
void WeaponTrail::ReadFields(const engine::FieldReader& fields) {
    if (fields.Has("_material")) _material = engine::Material::FromFields(fields.Object("_material"));
    _lifeTime = fields.ReadFloat("_lifeTime", _lifeTime);
    _colors = fields.ReadArray<engine::Color>("_colors", _colors);
    _sizes = fields.ReadArray<float>("_sizes", _sizes);
    _minVertexDistance = fields.ReadFloat("_minVertexDistance", _minVertexDistance);
    _maxVertexDistance = fields.ReadFloat("_maxVertexDistance", _maxVertexDistance);
    _maxAngle = fields.ReadFloat("_maxAngle", _maxAngle);
    subdivisions = std::max(0, fields.ReadInt("subdivisions", subdivisions));
    fields.ReadRef("_base", _base);
    fields.ReadRef("_tip", _tip);
    _emit = fields.ReadBool("_emit", _emit);
    _use = fields.ReadBool("_use", _use);
    _emitTime = fields.ReadFloat("_emitTime", _emitTime);
}

// In the car's space the ribbon shows the swing alone; in world space the car's own travel would
// stretch it along the road. Without a root, world positions are used.
engine::Vector3 WeaponTrail::CalcPosition(const engine::Vector3& world) const {
    return root ? root->PointToLocal(world) : world;
}

void WeaponTrail::Start() {
    _lastPosition = CalcPosition(GetTransform()->GetPosition());
    engine::SceneObject* obj = engine::SceneObject::Create("Trail", root.Get());
    obj->GetTransform()->SetLocalPosition({0, 0, 0});
    obj->GetTransform()->SetLocalRotation(engine::Quat::identity);
    obj->GetTransform()->SetLocalScale({1, 1, 1});
    mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(GetSceneObject()->GetName() + "TrailMesh");
    obj->AddComponent<engine::MeshSlot>()->SetMesh(mesh);
    auto* renderer = obj->AddComponent<engine::MeshRenderer>();
    if (_material) renderer->SetMaterial(_material);
    trailObj = obj;
    _minVertexDistanceSqr = _minVertexDistance * _minVertexDistance;
    _maxVertexDistanceSqr = _maxVertexDistance * _maxVertexDistance;
}

WeaponTrail::Point WeaponTrail::Sample() const {
    Point p;
    p.timeCreated = engine::Time::GetTime();
    // A missing marker falls back to this node's own position; with both missing, the ribbon has
    // no width.
    p.basePosition = CalcPosition(_base ? _base->GetPosition() : GetTransform()->GetPosition());
    p.tipPosition = CalcPosition(_tip ? _tip->GetPosition() : GetTransform()->GetPosition());
    return p;
}

void WeaponTrail::Update() {
    if (!_use) return;
    if (_emit && _emitTime != 0) {
        _emitTime -= engine::Time::DeltaTime();
        // Zero means no limit, so a countdown that lands exactly on 0 is pushed to -1; otherwise
        // the trail would emit forever.
        if (_emitTime == 0) _emitTime = -1;
        if (_emitTime < 0) _emit = false;
    }
    if (_emit) {
        const engine::Vector3 p = CalcPosition(GetTransform()->GetPosition());
        const engine::Vector3 step = p - _lastPosition;
        const float distSqr = engine::Vec3::Dot(step, step);
        bool add = false;
        if (distSqr > _minVertexDistanceSqr) {
            // A move past the minimum distance is recorded at once while there are fewer than
            // three points, or when it exceeds the maximum distance. Otherwise the tip must have
            // turned by more than _maxAngle since the last segment: at the default of 3 degrees, a
            // 2 degree turn adds nothing and a 5 degree turn adds a point.
            if (_points.size() < 3 || distSqr > _maxVertexDistanceSqr) {
                add = true;
            } else {
                const std::size_t n = _points.size();
                const Point current = Sample();
                const engine::Vector3 last = _points[n - 1].tipPosition - _points[n - 2].tipPosition;
                const engine::Vector3 now = current.tipPosition - _points[n - 1].tipPosition;
                add = engine::Vec3::Angle(last, now) > _maxAngle;
            }
        }
        if (add) {
            AddSample();
            // Moved only when a point is added, so slow motion adds up over frames until it passes
            // the minimum distance.
            _lastPosition = p;
        } else if (!_points.empty() && !_smoothedPoints.empty()) {
            // Between samples the newest point of both lists slides along with the blade, so the
            // ribbon stays attached to it. Its creation time is kept, so it goes on ageing.
            const Point current = Sample();
            _points.back().basePosition = _smoothedPoints.back().basePosition = current.basePosition;
            _points.back().tipPosition = _smoothedPoints.back().tipPosition = current.tipPosition;
        }
    }
    // Runs even when nothing is emitted, which is how the ribbon shrinks away after _emit is
    // cleared.
    RemoveOldPoints(_points);
    RemoveOldPoints(_smoothedPoints);
    if (_smoothedPoints.empty() && mesh) mesh->Clear();
    if (_smoothedPoints.size() >= 2) Rebuild();
}

void WeaponTrail::AddSample() {
    const Point sample = Sample();
    _points.push_back(sample);
    if (_points.size() == 1) {
        _smoothedPoints.push_back(sample);
        return;
    }
    // Copies of the sample hold the places the curve will fill. The first point adds one entry and
    // each later one subdivisions + 1, so with 4 subdivisions four points make 1 + 3 * 5 = 16
    // entries, exactly the length of the curve Smooth builds.
    for (int i = 0; i <= subdivisions; ++i) _smoothedPoints.push_back(sample);
    if (_points.size() >= 4) Smooth();
}

// Needs at least four raw points. It redraws the last three segments on every call, so a segment
// first drawn with a repeated end point is redrawn once its real neighbour exists.
void WeaponTrail::Smooth() {
    const std::size_t n = _points.size();
    const Point* s[4] = {&_points[n - 4], &_points[n - 3], &_points[n - 2], &_points[n - 1]};
    const int steps = subdivisions + 1;
    std::vector<Point> curve;
    curve.push_back(*s[0]);
    for (int seg = 0; seg < 3; ++seg) {
        // The window has no point before its first or after its last, so the end point itself is
        // repeated there.
        const Point& p0 = *s[std::max(seg - 1, 0)];
        const Point& p1 = *s[seg];
        const Point& p2 = *s[seg + 1];
        const Point& p3 = *s[std::min(seg + 2, 3)];
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            Point q;
            q.basePosition =
                CatmullRom(p0.basePosition, p1.basePosition, p2.basePosition, p3.basePosition, t);
            q.tipPosition = CatmullRom(p0.tipPosition, p1.tipPosition, p2.tipPosition, p3.tipPosition, t);
            curve.push_back(q);
        }
    }
    const std::size_t k = curve.size();
    const float t0 = s[0]->timeCreated;
    const float t3 = s[3]->timeCreated;
    for (std::size_t j = 0; j < k; ++j) {
        // Times are spread evenly so the curve expires gradually from its old end. The divisor is
        // the count, so the last entry falls just short of t3: with 16 entries from 1.0 to 1.8 it
        // gets 1.75.
        curve[j].timeCreated = t0 + (t3 - t0) * static_cast<float>(j) / static_cast<float>(k);
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(_smoothedPoints.size()) -
                                  static_cast<std::ptrdiff_t>(k) + static_cast<std::ptrdiff_t>(j);
        // The curve is laid over the tail of the smoothed list. Where older entries have already
        // expired the index is negative, and that part of the curve is dropped.
        if (at >= 0) _smoothedPoints[static_cast<std::size_t>(at)] = curve[j];
    }
}

void WeaponTrail::RemoveOldPoints(std::vector<Point>& points) const {
    const float now = engine::Time::GetTime();
    std::erase_if(points, [&](const Point& p) { return now - p.timeCreated > _lifeTime; });
}

engine::Color WeaponTrail::ColorAt(float age) const {
    if (_colors.empty()) {
        // Without a colour list, all four channels fade from 1 to 0 together: age 0.25 gives 0.75.
        const float v = age < 0 ? 1.0f : 1 - std::min(age, 1.0f);
        return {v, v, v, v};
    }
    // Age 0 to 1 is stretched over the list: with three colours, age 0.75 is position 1.5, halfway
    // between the second and third.
    return SampleList(_colors, age * static_cast<float>(_colors.size() - 1));
}

float WeaponTrail::SizeAt(float age) const {
    if (_sizes.empty()) return 0;
    return SampleList(_sizes, age * static_cast<float>(_sizes.size() - 1));
}

void WeaponTrail::Rebuild() {
    if (!mesh) return;
    const float now = engine::Time::GetTime();
    const std::size_t n = _smoothedPoints.size();
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = _smoothedPoints[i];
        const float age = _lifeTime > 0 ? (now - p.timeCreated) / _lifeTime : 1.0f;
        const engine::Color c = ColorAt(age);
        // Half of the size is added at each edge, so size 0 spans base to tip exactly and size 1
        // doubles the width.
        const engine::Vector3 span = (p.tipPosition - p.basePosition) * (SizeAt(age) / 2);
        vertices.push_back(p.basePosition - span);
        vertices.push_back(p.tipPosition + span);
        colors.push_back(c);
        colors.push_back(c);
        const float u = static_cast<float>(i) / static_cast<float>(n);
        uvs.push_back({u, 0});
        uvs.push_back({u, 1});
        if (i > 0) {
            // Each point owns two vertices, base then tip, and joins the previous pair in two
            // triangles: for i = 1 these are 0, 1, 2 and 3, 2, 1.
            const int v = static_cast<int>(i) * 2;
            triangles.insert(triangles.end(), {v - 2, v - 1, v, v + 1, v, v - 1});
        }
    }
    // The vertex count changes between builds, so the old triangles are cleared before a shorter
    // vertex list can leave them pointing past its end.
    mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    mesh->SetUvs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
}

// The mesh object hangs under root rather than under this node, so switching it on and off, and
// destroying it, has to be passed on by hand. Before Start there is none yet.
void WeaponTrail::OnActivated() {
    if (trailObj) trailObj->SetActive(true);
}

void WeaponTrail::OnDeactivated() {
    if (trailObj) trailObj->SetActive(false);
}

void WeaponTrail::OnTornDown() {
    if (trailObj) engine::Object::Destroy(trailObj.Get());
}
