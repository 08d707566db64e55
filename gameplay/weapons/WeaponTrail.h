#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Material;
class Mesh;
class SceneObject;
}  // namespace engine

// A ribbon that follows a robot weapon's swing between two marker nodes along the blade, smoothed by a
// spline and fading over its life. Positions are kept in the space of `root` (the car).
class WeaponTrail : public engine::Behaviour {
public:
    struct Point {
        float timeCreated = 0;
        engine::Vector3 basePosition{0, 0, 0};
        engine::Vector3 tipPosition{0, 0, 0};
    };

    std::shared_ptr<engine::Material> _material;
    float _lifeTime = 1;
    std::vector<engine::Color> _colors;
    std::vector<float> _sizes;
    float _minVertexDistance = 0.1f;
    float _maxVertexDistance = 10;
    float _minVertexDistanceSqr = 0;
    float _maxVertexDistanceSqr = 0;
    float _maxAngle = 3;
    int subdivisions = 4;
    engine::Handle<engine::Transform> _base;
    engine::Handle<engine::Transform> _tip;
    bool _emit = true;
    bool _use = true;
    float _emitTime = 0;  // 0: no limit
    engine::Handle<engine::Transform> root;
    engine::Vector3 _lastPosition{0, 0, 0};
    std::vector<Point> _points;
    std::vector<Point> _smoothedPoints;

    engine::Vector3 CalcPosition(const engine::Vector3& world) const;
    void RemoveOldPoints(std::vector<Point>& points) const;
    const engine::Mesh* TrailMesh() const { return mesh.get(); }

    // "_material" (material object), "_lifeTime", "_colors", "_sizes", "_minVertexDistance",
    // "_maxVertexDistance", "_maxAngle", "subdivisions", "_base", "_tip" (references), "_emit",
    // "_use", "_emitTime".
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Start() override;
    void Update() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnTornDown() override;

private:
    Point Sample() const;
    void AddSample();
    void Smooth();
    void Rebuild();
    engine::Color ColorAt(float age) const;
    float SizeAt(float age) const;

    engine::Handle<engine::SceneObject> trailObj;
    std::shared_ptr<engine::Mesh> mesh;
};
