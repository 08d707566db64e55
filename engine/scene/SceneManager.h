#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class SceneLoad { Replace, Add };

// One scene load requested with SceneManager::LoadSceneAsync; it completes on a later frame.
class SceneLoadOperation {
public:
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    const std::string& SceneName() const { return sceneName; }
    SceneLoad Mode() const { return mode; }
    bool IsDone() const { return done; }
    // 0 when asked, 0.9 once the file is read, 1 once the scene stands.
    float Progress() const { return progress; }
    // Done and built; false while pending and after a failure (missing or broken file).
    bool Succeeded() const { return succeeded; }
    // The loaded scene while it stays loaded; none otherwise.
    Scene* GetScene() const;
    // Runs `callback` once the load is done, or at once when it already is.
    void OnCompleted(std::function<void(SceneLoadOperation&)> callback);

private:
    friend class SceneManager;
    friend class SceneLoader;
    SceneLoadOperation(std::string sceneName, SceneLoad mode) : sceneName(std::move(sceneName)), mode(mode) {}
    void Finish(Scene* loaded);

    std::string sceneName;
    SceneLoad mode;
    bool done = false;
    bool succeeded = false;
    float progress = 0.0f;
    std::uint64_t sceneId = 0;  // by id: a later scene may take the unloaded one's address
    std::vector<std::function<void(SceneLoadOperation&)>> callbacks;
};

// Loads scenes by name from <AssetPath>/scenes/<name>.json.
//
// Loads never swap scenes in the middle of a frame: they take effect at the end of the frame (after
// every other system's frame end), in the order they were asked for. So a behaviour may load a scene
// that unloads its own scene and go on running until it returns. Called between frames, a load
// takes effect at the end of the next frame.
//
// Single unloads every loaded scene but the one holding the objects kept with
// Engine::KeepAcrossLoads, and the new scene becomes the active one; Additive adds the scene and
// leaves the active scene as it is. Every root of the new scene has its fields and references
// before any Wake runs, and every Wake and OnActivated of the scene runs before the sceneLoaded
// handlers and the completion callbacks; Start follows on the next frame.
class SceneManager {
public:
    using SceneLoadedHandler = std::function<void(Scene*, SceneLoad)>;

    // Reads the file now: false, with a log line and nothing changed, when it is missing or broken.
    // The scene is built at the end of the current frame.
    static bool LoadScene(const std::string& name, SceneLoad mode = SceneLoad::Replace);
    // Reads the file at the end of this frame and builds the scene at the end of the next one.
    // A missing or broken file logs and completes the operation with Succeeded() false, loading
    // nothing.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(
        const std::string& name, SceneLoad mode = SceneLoad::Replace,
        std::function<void(SceneLoadOperation&)> completed = {});
    static Scene* GetActiveScene();

    // Called after each scene has loaded; answers an id for RemoveSceneLoaded.
    static int AddSceneLoaded(SceneLoadedHandler handler);
    static void RemoveSceneLoaded(int id);
};

}  // namespace engine
