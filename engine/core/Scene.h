#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name; }
    // Unique for the process: a scene made later at the same address has another id.
    std::uint64_t GetId() const { return id; }
    std::vector<SceneObject*> GetRootObjects() const;
    int RootCount() const { return static_cast<int>(roots.size()); }
    bool IsLoaded() const { return loaded; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class Transform;
    std::string name;
    std::uint64_t id;
    std::vector<std::unique_ptr<SceneObject>> roots;
    bool loaded = true;
};

}  // namespace engine
