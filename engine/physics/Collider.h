#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderRecord;
}

// Triangles of a mesh collider: vertex positions and three vertex indices per triangle; a triangle
// seen with its vertices running clockwise faces the viewer.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

// A collider's shape in its object's local space, before the object's scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box edge lengths
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule length from end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;

    bool operator==(const ColliderGeometry& other) const = default;
};

// Base of the shapes that take part in contacts, triggers and queries. A collider belongs to the
// nearest enabled RigidBody on its object or its parents and moves with it; without one it is
// static and follows its transform. The object's layer decides what it meets.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    // The live rigidBody this collider belongs to, or none when static.
    RigidBody* GetAttachedRigidBody() const;
    // The point of the collider nearest to `position`; `position` itself when it lies inside.
    Vector3 ClosestPoint(const Vector3& position) const;

    virtual ColliderGeometry Geometry() const = 0;
    // isTrigger and enabled; the shapes add their own fields.
    void ReadFields(const FieldReader& fields) override;

protected:
    Collider() = default;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnTornDown() override;
    // Subclasses call this after every change of their shape.
    void GeometryChanged();
    // For log lines.
    const std::string& ObjectName() const;
    // False, with a log line, for values that are not finite numbers.
    bool AcceptFinite(const Vector3& value, const char* what) const;
    bool AcceptFinite(float value, const char* what) const;

private:
    friend class PhysicsWorld;
    bool isTrigger = false;
    PhysicsWorld* world = nullptr;  // set while registered
    physics_detail::ColliderRecord* record = nullptr;
};

}  // namespace engine
