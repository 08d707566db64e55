#include "engine/window/SceneWalk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TextMesh.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneObjectWalk.h"
#include "engine/core/SceneTreeStamp.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// What a renderer without a colour of its own shows: plain light grey, never invisible black.
constexpr Color NoColor{0.8f, 0.8f, 0.8f, 1.0f};
// Lifts ribbons off the surface they lie on, so the road does not hide them.
constexpr float RibbonLift = 0.03f;

// The renderer's first material, read in place rather than copied out.
const Material* FirstMaterial(const Renderer& renderer) {
    const auto& materials = renderer.GetMaterialAssets();
    return materials.empty() ? nullptr : materials.front().get();
}

Color ColorOf(const Renderer& renderer) {
    static const int paint = Shader::PropertyId("_Paint");
    const Material* m = FirstMaterial(renderer);
    if (!m || !m->HasProperty(paint)) return NoColor;
    return m->GetMainColor();
}

bool IsUnlit(const Renderer& renderer) {
    const Material* m = FirstMaterial(renderer);
    return m && m->GetShaderName().find("Unlit") != std::string::npos;
}

Matrix4 Placement(const Transform& t) {
    return glm::translate(Matrix4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Along(std::size_t i, std::size_t count) {
    return count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
}

// The live components a frame is drawn from, gathered in one walk of the scenes (in the order a
// separate search for each kind would find them), and the sun: the first live light of that walk.
struct Drawables {
    // Each with the slot holding its mesh, found on its object once per walk.
    std::vector<std::pair<MeshRenderer*, const MeshSlot*>> meshes;
    std::vector<ParticleSystem*> particles;
    std::vector<TextMesh*> texts;
    std::vector<WheelCollider*> wheels;
    std::vector<TrailRenderer*> trails;
    std::vector<LineRenderer*> lines;
    const Light* sun = nullptr;

    template <class T>
    static bool Keep(Component* c, std::vector<T*>& into) {
        T* t = ComponentCast::To<T>(c);
        if (t) into.push_back(t);
        return t;
    }

    // Walks again only when the scenes changed in what a walk finds; the room of the last walk is
    // kept either way.
    static const Drawables& Find() {
        static Drawables found;
        static std::uint64_t foundAt = 0;
        static bool walked = false;
        if (walked && foundAt == SceneTreeStamp::Now()) return found;
        walked = true;
        foundAt = SceneTreeStamp::Now();
        found.Clear();
        VisitSceneObjects(
            Engine::Instance(),
            [](SceneObject* g) {
                for (const auto& owned : g->Components()) {
                    Component* c = owned.get();
                    if (c->IsDestroyRequested() || !c->IsLive()) continue;
                    if (MeshRenderer* r = ComponentCast::To<MeshRenderer>(c)) {
                        if (const MeshSlot* slot = g->GetComponent<MeshSlot>())
                            found.meshes.emplace_back(r, slot);
                        continue;
                    }
                    // A component is one kind at most, so the first match ends its search.
                    Keep(c, found.particles) || Keep(c, found.texts) || Keep(c, found.wheels) ||
                        Keep(c, found.trails) || Keep(c, found.lines);
                    if (!found.sun) found.sun = ComponentCast::To<Light>(c);
                }
            },
            false);
        return found;
    }

    void Clear() {
        meshes.clear();
        particles.clear();
        texts.clear();
        wheels.clear();
        trails.clear();
        lines.clear();
        sun = nullptr;
    }
};

void AddSolids(SceneFrame& frame, const Drawables& found) {
    frame.solids.reserve(found.meshes.size());
    for (const auto& [r, slot] : found.meshes) {
        const std::shared_ptr<Mesh>& mesh = slot->GetMesh();
        if (!mesh || mesh->Triangles().empty()) continue;
        const Matrix4 model = r->GetTransform()->LocalToWorldMatrix();
        frame.solids.push_back({mesh, model, ColorOf(*r), !IsUnlit(*r), r->GetSceneObject()->GetLayer(),
                                mesh->GetBounds().Transformed(model), r->GetInstanceId()});
    }
}

void AddSprites(SceneFrame& frame, const Drawables& found) {
    for (ParticleSystem* p : found.particles) {
        const int layer = p->GetSceneObject()->GetLayer();
        for (const Particle& particle : p->Particles()) {
            const Color color = p->ColorOf(particle);
            const float size = p->SizeOf(particle);
            if (color.a <= 0.0f || size <= 0.0f) continue;
            frame.sprites.push_back({p->WorldPosition(particle), size, color, layer});
        }
    }
}

// A size-10 text is one character size tall; a text of font size 0 takes the font's own size.
constexpr float TextPointsPerSize = 10.0f;
constexpr int FontOwnSize = 13;

void AddTexts(SceneFrame& frame, const Drawables& found) {
    for (TextMesh* t : found.texts) {
        if (t->GetText().empty()) continue;
        const Transform* at = t->GetTransform();
        const float points = static_cast<float>(t->fontSize > 0 ? t->fontSize : FontOwnSize);
        const float lineHeight = t->characterSize * points / TextPointsPerSize * std::abs(at->WorldScale().y);
        if (!(lineHeight > 0)) continue;
        frame.texts.push_back({t->GetText(), at->GetPosition(), lineHeight, t->color, t->anchor, t->alignment,
                               t->GetSceneObject()->GetLayer()});
    }
}

// A patch a little wider than the wheels stand (by a share of a wheel's radius, so a car shown
// small casts a small patch), so the body above it reads as resting on it.
constexpr float ShadowMargin = 0.6f;
constexpr float ShadowLift = 0.04f;
constexpr float ShadowDarkness = 0.55f;

void AddShadows(SceneFrame& frame, const Drawables& found) {
    // Wheels grouped by the body they carry, bodies in address order and each body's wheels in
    // the walk's order; the room is kept from frame to frame.
    static std::vector<std::pair<const RigidBody*, const WheelCollider*>> carried;
    carried.clear();
    for (WheelCollider* w : found.wheels)
        if (const RigidBody* body = w->GetAttachedRigidBody()) carried.emplace_back(body, w);
    std::stable_sort(carried.begin(), carried.end(), [](const auto& a, const auto& b) {
        return std::less<const RigidBody*>()(a.first, b.first);
    });
    for (std::size_t from = 0; from < carried.size();) {
        const RigidBody* body = carried[from].first;
        std::size_t to = from;
        while (to < carried.size() && carried[to].first == body) ++to;
        const std::span wheels(carried.begin() + static_cast<std::ptrdiff_t>(from),
                               carried.begin() + static_cast<std::ptrdiff_t>(to));
        from = to;
        const Transform* t = body->GetTransform();
        const Vector3 right = t->Right(), forward = t->Forward();
        float groundY = 0, maxRadius = 0;
        float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
        for (const auto& [_, w] : wheels) {
            Vector3 centre;
            Quaternion turn;
            w->GetPose(centre, turn);
            WheelContact contact;
            const float radius = w->GetRadius() * std::abs(w->GetTransform()->WorldScale().y);
            const float ground = w->GroundContact(contact) ? contact.point.y : centre.y - radius;
            groundY += ground;
            maxRadius = std::max(maxRadius, radius);
            const Vector3 rel = centre - t->GetPosition();
            lowX = std::min(lowX, Vec3::Dot(rel, right));
            highX = std::max(highX, Vec3::Dot(rel, right));
            lowZ = std::min(lowZ, Vec3::Dot(rel, forward));
            highZ = std::max(highZ, Vec3::Dot(rel, forward));
        }
        const float n = static_cast<float>(wheels.size());
        Vector3 centre =
            t->GetPosition() + right * ((lowX + highX) * 0.5f) + forward * ((lowZ + highZ) * 0.5f);
        centre.y = groundY / n + ShadowLift;
        // Flat on the ground whatever the body's pitch and roll.
        Vector3 flatRight{right.x, 0, right.z}, flatForward{forward.x, 0, forward.z};
        flatRight = Vec3::LengthSquared(flatRight) > 1e-8f ? Vec3::Normalized(flatRight) : Vec3::right;
        flatForward =
            Vec3::LengthSquared(flatForward) > 1e-8f ? Vec3::Normalized(flatForward) : Vec3::forward;
        const float halfWidth = (highX - lowX) * 0.5f + maxRadius * (0.5f + ShadowMargin);
        const float halfLength = (highZ - lowZ) * 0.5f + maxRadius * (1.0f + ShadowMargin);
        frame.shadows.push_back({centre, flatRight * halfWidth, flatForward * halfLength, ShadowDarkness,
                                 body->GetSceneObject()->GetLayer()});
    }
}

void AddLight(SceneFrame& frame, const Drawables& found) {
    if (const Light* sun = found.sun) frame.light = {true, sun->TowardsLight(), sun->Radiance()};
}

void AddStrips(SceneFrame& frame, const Drawables& found) {
    for (TrailRenderer* t : found.trails) {
        const std::vector<Vector3> points = t->GetPositions();
        const Color color = ColorOf(*t);
        std::vector<float> widths;
        std::vector<Color> colors;
        // Oldest first: the tail takes the end width and fades out.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float k = Along(i, points.size());
            widths.push_back(t->endWidth + (t->startWidth - t->endWidth) * k);
            colors.push_back({color.r, color.g, color.b, color.a * k});
        }
        SceneStrip strip = SceneWalk::Ribbon(points, widths, colors, t->GetSceneObject()->GetLayer());
        if (!strip.vertices.empty()) frame.strips.push_back(std::move(strip));
    }
    for (LineRenderer* l : found.lines) {
        std::vector<Vector3> points = l->GetPositions();
        if (!l->useWorldSpace)
            for (Vector3& p : points) p = l->GetTransform()->PointToWorld(p);
        if (l->loop && points.size() > 2) points.push_back(points.front());
        std::vector<float> widths;
        std::vector<Color> colors;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float k = Along(i, points.size());
            widths.push_back(l->startWidth + (l->endWidth - l->startWidth) * k);
            colors.push_back(Mix(l->startColor, l->endColor, k));
        }
        SceneStrip strip = SceneWalk::Ribbon(points, widths, colors, l->GetSceneObject()->GetLayer());
        if (!strip.vertices.empty()) frame.strips.push_back(std::move(strip));
    }
}

// The range of a * a over a in [lo, hi].
std::pair<float, float> SquareRange(float lo, float hi) {
    const float low = lo <= 0 && hi >= 0 ? 0.0f : std::min(lo * lo, hi * hi);
    return {low, std::max(lo * lo, hi * hi)};
}

// A box holding every point of `box` after the world bend the scene shaders apply (see Bend in
// GlSceneRenderer): a sideways and downward shift growing with the square of the distance ahead,
// and a twist about the z axis.
Bounds Bent(const Bounds& box, const WorldCurve& curve, float cameraZ) {
    Vector3 lo = box.Min(), hi = box.Max();
    const float a0 = (lo.z - cameraZ) * 0.01f, a1 = (hi.z - cameraZ) * 0.01f;
    if (curve.z != 0 && a1 > 0) {
        // Turned by some angle: every point stays within its distance from the z axis.
        const float r = std::sqrt(std::max(lo.x * lo.x, hi.x * hi.x) + std::max(lo.y * lo.y, hi.y * hi.y));
        lo.x = lo.y = -r;
        hi.x = hi.y = r;
    }
    const auto [s0, s1] = SquareRange(a0, a1);
    const float x0 = 32.0f * curve.x * s0, x1 = 32.0f * curve.x * s1;
    const float y0 = curve.y * s0, y1 = curve.y * s1;
    lo.x += std::min(x0, x1);
    hi.x += std::max(x0, x1);
    lo.y += std::min(y0, y1);
    hi.y += std::max(y0, y1);
    return Bounds::FromMinMax(lo, hi);
}

bool SameRgb(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace

bool SceneWalk::CanSee(const SceneFrame& frame, const SceneCameraView& camera, const Bounds& bounds) {
    const Bounds box = Bent(bounds, frame.curve, camera.position.z);
    const Vector3 lo = box.Min(), hi = box.Max();
    if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) return true;
    // The six planes of the view volume from the rows of projection times view; the box is out
    // when its corner furthest along a plane's inward normal is still outside it.
    const Matrix4 m = camera.projection * camera.view;
    const auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {1.0f, -1.0f}) {
            const Vector4 plane = w + row(axis) * side;
            const Vector3 far{plane.x >= 0 ? hi.x : lo.x, plane.y >= 0 ? hi.y : lo.y,
                              plane.z >= 0 ? hi.z : lo.z};
            if (plane.x * far.x + plane.y * far.y + plane.z * far.z + plane.w < 0) return false;
        }
    }
    // Past a linear fog's end a surface takes the fog's colour whole; over a backdrop of that same
    // colour it cannot be told from nothing.
    const RenderSettings::State& s = frame.settings;
    const bool plainBackdrop = (camera.backdrop == Backdrop::Sky && SameRgb(frame.skyColor, s.fogColor)) ||
                               (camera.backdrop == Backdrop::Color && SameRgb(camera.clearColor, s.fogColor));
    if (camera.fog && s.fogMode == FogMode::Linear && plainBackdrop) {
        const Vector3 nearest = glm::clamp(camera.position, lo, hi);
        if (Vec3::Distance(nearest, camera.position) > s.fogEndDistance) return false;
    }
    return true;
}

const std::shared_ptr<Mesh>& SceneWalk::DrawnForm(const SceneSolid& solid, const SceneCameraView& camera) {
    const std::shared_ptr<Mesh>& far = solid.mesh ? solid.mesh->FarForm() : solid.mesh;
    if (!far) return solid.mesh;
    const Vector3 nearest = solid.bounds
                                ? glm::clamp(camera.position, solid.bounds->Min(), solid.bounds->Max())
                                : Vector3(solid.model[3]);
    return FormAt(nearest, camera) == MeshForm::Far ? far : solid.mesh;
}

MeshForm SceneWalk::FormAt(const Vector3& nearest, const SceneCameraView& camera) {
    // A perspective projection divides by the eye distance; an orthographic one does not.
    if (camera.projection[2][3] == 0.0f) return MeshForm::Full;
    // Pixels per metre at distance d are (picture height / 2) * projection[1][1] / d.
    const float pixelsPerMetreAtOne = camera.pixelRect.height * 0.5f * std::abs(camera.projection[1][1]);
    const float farFrom = Mesh::FarDetail * pixelsPerMetreAtOne;
    return Vec3::Distance(nearest, camera.position) > farFrom ? MeshForm::Far : MeshForm::Full;
}

SceneCameraView SceneWalk::ViewOf(const Camera& camera, bool fog) {
    SceneCameraView v;
    const Transform* t = camera.GetTransform();
    // The engine looks along +z; clip space looks along -z, so the view mirrors z.
    v.view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(Placement(*t));
    const float aspect = camera.GetAspect();
    const float nearPlane = camera.GetNearClipPlane(), farPlane = camera.GetFarClipPlane();
    if (camera.IsOrthographic()) {
        const float h = camera.GetOrthographicSize();
        v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    } else {
        v.projection =
            glm::perspective(camera.GetFieldOfView() * Maths::kRadPerDeg, aspect, nearPlane, farPlane);
    }
    v.position = t->GetPosition();
    v.right = t->Right();
    v.up = t->Up();
    v.pixelRect = camera.GetPixelRect();
    v.backdrop = camera.GetBackdrop();
    v.clearColor = camera.GetBackgroundColor();
    v.fog = fog;
    v.cullingMask = camera.GetCullingMask();
    v.target = camera.GetTargetTexture();
    return v;
}

SceneStrip SceneWalk::Ribbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                             const std::vector<Color>& colors, int layer) {
    SceneStrip strip;
    strip.layer = layer;
    const std::size_t n = points.size();
    if (n < 2 || widths.size() != n || colors.size() != n) return strip;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 dir = i + 1 < n ? points[i + 1] - points[i] : points[i] - points[i - 1];
        Vector3 side = Vec3::Cross(Vec3::up, dir);
        // A vertical run has no sideways direction from up; any horizontal one will do.
        side = Vec3::LengthSquared(side) > 1e-10f ? Vec3::Normalized(side) : Vec3::right;
        const Vector3 lifted = points[i] + Vec3::up * RibbonLift;
        const Vector3 half = side * (std::max(widths[i], 0.0f) * 0.5f);
        strip.vertices.push_back(lifted - half);
        strip.vertices.push_back(lifted + half);
        strip.colors.push_back(colors[i]);
        strip.colors.push_back(colors[i]);
    }
    return strip;
}

SceneFrame SceneWalk::Collect() {
    SceneFrame frame;
    RenderSystem& system = RenderSystem::Get();
    frame.settings = system.renderSettings;
    frame.settings.skybox.reset();
    if (const auto& sky = system.renderSettings.skybox; sky && sky->HasProperty("_Paint")) {
        frame.skyColor = sky->GetMainColor();
        frame.skyColor.a = 1;
    }
    frame.curve = {Shader::GetSharedFloat("_Global_WorldCurved_X"),
                   Shader::GetSharedFloat("_Global_WorldCurved_Y"),
                   Shader::GetSharedFloat("_Global_WorldCurved_Z")};

    // Records of the frame that just ended, in the order (and with the fog) the engine drew them.
    const long lastFrame = Time::FrameCount() - 1;
    for (const RenderSystem::RenderRecord& record : system.Renders())
        if (const Camera* c = record.camera.Get(); c && record.frame == lastFrame && c->IsLive())
            frame.cameras.push_back(ViewOf(*c, record.fog));

    const Drawables& found = Drawables::Find();
    AddSolids(frame, found);
    AddSprites(frame, found);
    AddStrips(frame, found);
    AddTexts(frame, found);
    AddShadows(frame, found);
    AddLight(frame, found);
    return frame;
}

}  // namespace engine
