#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace scene_test {

using namespace engine;

// Every callback of the test components, as "object:Callback".
inline std::vector<std::string> journal;

enum class Mode { Idle = 0, Drive = 1, Fight = 5 };

// Reads one field of each kind and records what it holds when it wakes.
class Probe : public Behaviour {
public:
    int count = -1;
    std::string label = "unset";
    Handle<SceneObject> target;
    Handle<Transform> node;
    Handle<Probe> peer;
    std::vector<Handle<Transform>> nodes;

    // Seen in Wake.
    int countAtWake = -1;
    SceneObject* targetAtWake = nullptr;
    Probe* peerAtWake = nullptr;
    std::string peerLabelAtWake;
    Vector3 positionAtWake{};

    void ReadFields(const FieldReader& fields) override {
        count = fields.ReadInt("count", count);
        label = fields.ReadString("label", label);
        fields.ReadRef("target", target);
        fields.ReadRef("node", node);
        fields.ReadRef("peer", peer);
        fields.ReadRefs("nodes", nodes);
    }

protected:
    void Wake() override {
        countAtWake = count;
        targetAtWake = target.Get();
        peerAtWake = peer.Get();
        peerLabelAtWake = peer ? peer->label : "";
        positionAtWake = GetTransform()->GetPosition();
        Note("Wake");
    }
    void OnActivated() override { Note("OnActivated"); }
    void Start() override { Note("Start"); }
    void OnTornDown() override { Note("OnTornDown"); }

private:
    void Note(const char* what) { journal.push_back(GetSceneObject()->GetName() + ":" + what); }
};

class Marker : public Component {};

// Keeps its object across scene loads as it wakes.
class Keeper : public Component {
protected:
    void Wake() override { Engine::Instance().KeepAcrossLoads(GetSceneObject()); }
};

// Destroys its own object at once as it wakes.
class SelfDestroyer : public Component {
protected:
    void Wake() override { Object::DestroyAtOnce(GetSceneObject()); }
};

// On its first frame asks for the scene `next`, then keeps using its own state.
class SceneSwitcher : public Behaviour {
public:
    std::string next;
    void ReadFields(const FieldReader& fields) override { next = fields.ReadString("next"); }

protected:
    void Update() override {
        if (asked) return;
        asked = SceneManager::LoadScene(next);
        journal.push_back(GetSceneObject()->GetName() + (asked ? ":asked " : ":refused ") + next);
    }

private:
    bool asked = false;
};

inline void RegisterTestComponents() {
    ComponentRegistry::Register<Probe>("Probe");
    ComponentRegistry::Register<Marker>("Marker");
    ComponentRegistry::Register<Keeper>("Keeper");
    ComponentRegistry::Register<SelfDestroyer>("SelfDestroyer");
    ComponentRegistry::Register<SceneSwitcher>("SceneSwitcher");
}

// A headless engine reading content from the fixture files next to these tests.
class SceneFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Application::SetAssetPath(SCENE_TEST_DATA_DIR);
        RegisterTestComponents();
        LayerMask::SetLayerName(4, "Road");  // the test templates' layer
        journal.clear();
    }

    static SceneObject* Child(SceneObject* parent, const std::string& path) {
        Transform* t = parent ? parent->GetTransform()->Find(path) : nullptr;
        return t ? t->GetSceneObject() : nullptr;
    }
    static bool Journaled(const std::string& entry) {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    static int JournalIndex(const std::string& entry) {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
    }
};

}  // namespace scene_test
