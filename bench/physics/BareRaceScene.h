#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

// The race of RaceLayout.h built straight on the simulation library, with none of our engine: the
// baseline of the physics step. Cars stand on four ray casts each with a plain spring and damper
// and a plain drive force; projectiles use the library's own continuous collision.
class BareRaceScene {
public:
    BareRaceScene();
    ~BareRaceScene();
    BareRaceScene(const BareRaceScene&) = delete;
    BareRaceScene& operator=(const BareRaceScene&) = delete;

    // One fixed step with the cars driven and one prop and one projectile put back.
    void Step();
    // Share of projectile steps whose advance fell short of the full flight, over `steps` steps.
    double ShortShotShare(int steps);
    int BodyCount() const { return static_cast<int>(world->getNumCollisionObjects()); }

private:
    struct Car {
        btRigidBody* body = nullptr;
    };
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btVector3& inertia, const btVector3& at);
    void DriveCar(const Car& car);
    // The cars driven and looped back, then the simulation step.
    void Advance();
    void Place(int i);
    void Launch(int i);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<Car> cars;
    std::vector<btRigidBody*> props;
    std::vector<btRigidBody*> shots;
    int step = 0;
};
