#pragma once

#include <any>
#include <memory>
#include <string>

namespace engine {
class Transform;
}

// Base of every game-mode controller (normal levels, boss fight, one-life pass, dice board, garage
// and shop backdrops). A plain object: the engine scene stays while logic scenes switch.
class LogicSceneBase {
public:
    virtual ~LogicSceneBase() = default;

    virtual void Init() {}
    virtual void Show() {}
    virtual void Hide() {}
    virtual void Destroy() {}
    virtual void HandleMessage(const std::string& msg, const std::any& para) {
        (void)msg;
        (void)para;
    }
    virtual engine::Transform* GetSceneRoot() { return nullptr; }

    // The class name it was created under; set by the manager.
    std::string sceneName;
    // The scene that was current when this one was entered. Shared: a scene destroyed on exit can
    // still be returned to by ExitCurScene.
    std::shared_ptr<LogicSceneBase> prevScene;
    // When the scene being left has it, the entered scene keeps its old prevScene.
    bool isEndScene = false;
    // True only while the manager runs Init and the first Show of a newly created scene.
    bool isReInit = false;
    // Leaving the scene runs Destroy and forgets it; an Init that clears it keeps the scene for later.
    bool ExitDestory = true;
};
