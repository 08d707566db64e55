/*
 * Runs a looping race straight on Bullet: cars held up by ray-cast springs, loose boxes and
 * gravity-free spheres on a static road between two rails. The constructor builds the world and
 * lets it settle; after that each step drives the cars, advances the simulation, then puts one
 * sphere and one box back in turn. Shapes and static objects are owned by the scene's vectors,
 * whereas rigid bodies are raw pointers that the destructor deletes. Sizes, masses and start
 * places come from RaceLayout.h.
 */
#include "bench/physics/BareRaceScene.h"

#include <algorithm>

#include "bench/physics/RaceLayout.h"

namespace {

using namespace race_layout;

btVector3 Bt(const Vec& v) {
    return btVector3(v.x, v.y, v.z);
}

// Bullet's box shape takes half extents, while the layout gives full sizes: a side of 4 becomes 2.
btVector3 Half(const Vec& size) {
    return Bt(size) * btScalar(0.5);
}

// The nearest hit of a ray, the casting body left out.
struct RayPastSelf final : btCollisionWorld::ClosestRayResultCallback {
    RayPastSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self(self) {}
    // Without the self test a wheel's ray could hit the car's own shell and take it for the
    // ground.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
};

}  // namespace

BareRaceScene::BareRaceScene() {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->getSolverInfo().m_numIterations = 10;

    auto addStatic = [this](const Vec& center, const Vec& size) {
        // Bullet objects only point at their shape, so it is stored in `shapes` to live as long as
        // they do.
        shapes.push_back(std::make_unique<btBoxShape>(Half(size)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setFriction(0.6f);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
        world->addCollisionObject(object.get());
        objects.push_back(std::move(object));
    };
    addStatic(kRoadCenter, kRoadSize);
    for (const float x : {-kRailX, kRailX}) addStatic({x, kRailCenter.y, kRailCenter.z}, kRailSize);

    // The shell sits above the centre of mass, so it is the one child of a compound.
    auto shell = std::make_unique<btBoxShape>(Half(kShellSize));
    btVector3 shellInertia;
    shell->calculateLocalInertia(kCarMass, shellInertia);
    const float dy = kShellCenter.y;
    // The parallel axis rule: raising the shell by dy adds mass * dy * dy about x and z, and
    // nothing about y. For example, 1000 kg raised by 0.5 adds 250 to each of the two.
    const btVector3 carInertia = shellInertia + btVector3(dy * dy, 0, dy * dy) * kCarMass;
    auto compound = std::make_unique<btCompoundShape>(true, 1);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(kShellCenter)), shell.get());
    btCollisionShape* carShape = compound.get();
    // The compound doesn't own its child, so both shapes are kept. All cars share this one
    // compound.
    shapes.push_back(std::move(shell));
    shapes.push_back(std::move(compound));
    for (int i = 0; i < kCars; ++i) {
        btRigidBody* body = AddBody(carShape, kCarMass, carInertia, Bt(CarStart(i)));
        body->setAngularFactor(btVector3(1, 0, 1));  // no turning about the vertical
        cars.push_back({body});
    }

    shapes.push_back(
        std::make_unique<btBoxShape>(btVector3(kPropSize, kPropSize, kPropSize) * btScalar(0.5)));
    btCollisionShape* propShape = shapes.back().get();
    btVector3 propInertia;
    propShape->calculateLocalInertia(kPropMass, propInertia);
    for (int i = 0; i < kProps; ++i) {
        // Created at the origin and moved at once. Place finds the body through `props`, so it has
        // to be in the list first; the shots below follow the same order with Launch.
        props.push_back(AddBody(propShape, kPropMass, propInertia, btVector3(0, 0, 0)));
        Place(i);
    }

    shapes.push_back(std::make_unique<btSphereShape>(kShotRadius));
    btCollisionShape* shotShape = shapes.back().get();
    btVector3 shotInertia;
    shotShape->calculateLocalInertia(kShotMass, shotInertia);
    for (int i = 0; i < kShots; ++i) {
        btRigidBody* body = AddBody(shotShape, kShotMass, shotInertia, btVector3(0, 0, 0));
        // AddBody has already put the body in the world, which gave it the world's gravity, so
        // that is cleared by hand on the next line. The flag keeps a later change of world gravity
        // from bringing it back.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
        // The continuous test starts once a shot moves more than its radius in one step, and it
        // sweeps a slightly smaller sphere: for a radius of 0.1, one of 0.08.
        body->setCcdMotionThreshold(kShotRadius);
        body->setCcdSweptSphereRadius(kShotRadius * 0.8f);
        shots.push_back(body);
        Launch(i);
    }
    // Uses Advance rather than Step, so nothing is put back while settling and `step` is still 0
    // afterwards.
    for (int i = 0; i < kSettleSteps; ++i) Advance();
}

// Everything has to leave the world here, because `shapes` and `objects` are declared after
// `world` and so are destroyed before it. The loop runs backwards since each removal shrinks the
// array. The upcast gives null for the plain static objects, which leaves them to their vector.
BareRaceScene::~BareRaceScene() {
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
        btCollisionObject* object = world->getCollisionObjectArray()[i];
        world->removeCollisionObject(object);
        if (btRigidBody::upcast(object)) delete object;  // the static ones belong to `objects`
    }
}

// The body has no motion state, so its pose is read and set through the world transform alone. The
// world doesn't own the body; the destructor deletes it.
btRigidBody* BareRaceScene::AddBody(btCollisionShape* shape, float mass, const btVector3& inertia,
                                    const btVector3& at) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_friction = 0.6f;
    info.m_angularDamping = 0.05f;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    auto* body = new btRigidBody(info);
    world->addRigidBody(body);
    return body;
}

// Adds one force per wheel that finds ground: support along the ground normal, plus drive on
// wheels 2 and 3 while the car is below cruising speed. Bullet clears the forces after a
// simulation step, so this must run before each one.
void BareRaceScene::DriveCar(const Car& car) {
    btRigidBody* body = car.body;
    const btTransform& pose = body->getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    const btVector3 forward = pose.getBasis().getColumn(2);
    const bool driving = body->getLinearVelocity().z() < kCruise;
    // A quarter of the car's weight, scaled by how upright it is: 1000 kg standing level gives
    // 2452.5 per wheel, and a car on its side or roof gives 0.
    const float preload = kCarMass / 4 * std::max(btScalar(0), up.dot(-world->getGravity()));
    for (int i = 0; i < 4; ++i) {
        const btVector3 top = pose * Bt(kWheelSpots[i]);
        const btVector3 bottom = top - up * (kTravel + kWheelRadius);
        RayPastSelf ray(top, bottom, body);
        world->rayTest(top, bottom, ray);
        if (!ray.hasHit()) continue;
        const btVector3 n = ray.m_hitNormalWorld;
        // Takes the wheel radius off the hit distance to get the spring's length, 0 being fully
        // pressed in. With a travel of 0.3 and a radius of 0.35, a hit at 0.8 of the ray gives
        // 0.52 - 0.35 = 0.17.
        const float extension =
            std::clamp(ray.m_closestHitFraction * (kTravel + kWheelRadius) - kWheelRadius, 0.0f, kTravel);
        // An offset from the centre of mass in world axes, as both the velocity query and
        // applyForce expect.
        const btVector3 arm = ray.m_hitPointWorld - body->getCenterOfMassPosition();
        const float compressionSpeed = -body->getVelocityInLocalPoint(arm).dot(n);
        // At the target length and at rest only the preload is left. The damper adds load while
        // the spring closes and takes some off while it opens, and the floor of 0 keeps a wheel
        // from pulling the car down.
        const float load = std::max(
            0.0f, preload + kSpring * (kTargetPosition * kTravel - extension) + kDamper * compressionSpeed);
        btVector3 force = n * load;
        if (i >= 2 && driving) {
            // Forward with its part along the normal removed, so the drive pushes along the
            // surface and not into it.
            btVector3 along = forward - n * forward.dot(n);
            if (along.fuzzyZero()) continue;
            force += along.normalized() * (kMotorTorque / kWheelRadius);
        }
        body->applyForce(force, arm);
    }
}

// Moves a prop back to its spot. The interpolation pose is set too, so that no old pose stays in
// the body; the velocities are zeroed, or it would carry on with its former motion; and it is
// woken in case it had gone to sleep.
void BareRaceScene::Place(int i) {
    btRigidBody* body = props[static_cast<std::size_t>(i)];
    const btTransform pose(btQuaternion::getIdentity(), Bt(PropSpot(i)));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->activate(true);
}

void BareRaceScene::Launch(int i) {
    btRigidBody* body = shots[static_cast<std::size_t>(i)];
    const btTransform pose(btQuaternion::getIdentity(), Bt(ShotStart(i)));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setLinearVelocity(btVector3(0, 0, kShotSpeed));
    body->activate(true);
}

void BareRaceScene::Advance() {
    for (const Car& car : cars) {
        btTransform pose = car.body->getWorldTransform();
        if (pose.getOrigin().z() > kLoopLength) {
            // Subtracts the loop length instead of setting zero, which keeps the overshoot and the
            // gaps between cars: with a loop of 500, a car at 503 comes back at 3. Its velocity is
            // untouched.
            pose.getOrigin().setZ(pose.getOrigin().z() - kLoopLength);
            car.body->setWorldTransform(pose);
            car.body->setInterpolationWorldTransform(pose);
        }
        // A sleeping body wouldn't respond to the wheel forces, so each car is woken first.
        car.body->activate(true);
        DriveCar(car);
    }
    // With zero substeps allowed, Bullet takes one step of exactly kStep and keeps no leftover
    // time.
    world->stepSimulation(kStep, 0, kStep);
}

// The shot and the prop are put back after the simulation, so their new motion begins with the
// next step. With 4 shots, steps 0 to 5 relaunch shots 0, 1, 2, 3, 0, 1.
void BareRaceScene::Step() {
    Advance();
    Launch(step % kShots);
    Place(step % kProps);
    ++step;
}

// Advances the race itself by `steps` steps and counts the flights cut short, by a hit for
// instance. Gives 0 when no flight was counted.
double BareRaceScene::ShortShotShare(int steps) {
    int cut = 0, flights = 0;
    std::vector<btVector3> before(shots.size());
    for (int s = 0; s < steps; ++s) {
        for (std::size_t i = 0; i < shots.size(); ++i) before[i] = shots[i]->getWorldTransform().getOrigin();
        // Taken before Step raises the counter. This shot is moved back to its start within the
        // step, so its displacement isn't a flight and is skipped below.
        const std::size_t relaunched = static_cast<std::size_t>(step % kShots);
        Step();
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (i == relaunched) continue;
            ++flights;
            // The 1% margin absorbs small losses: at a speed of 100 and a step of 0.02 the full
            // flight is 2, and anything under 1.98 counts as cut.
            if ((shots[i]->getWorldTransform().getOrigin() - before[i]).length() < 0.99f * kShotSpeed * kStep)
                ++cut;
        }
    }
    return flights ? static_cast<double>(cut) / flights : 0.0;
}
