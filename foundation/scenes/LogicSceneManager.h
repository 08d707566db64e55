#pragma once

#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/events/SingletonBase.h"
#include "foundation/scenes/LogicSceneBase.h"

// Keeps one logic scene current, switches between them in a fixed order of steps and routes string
// messages from screens to the current one. Main thread only; scene callbacks may re-enter it.
class LogicSceneManager : public SingletonBase<LogicSceneManager> {
public:
    using WindowCloser = std::function<void(const std::string& windowName)>;

    LogicSceneManager() = default;
    ~LogicSceneManager();

    // Makes the named scene current: hides (and maybe destroys) the current one, then shows a kept
    // scene again or creates, initialises and shows a new one. Nothing for the current scene's name.
    void EnterScene(const std::string& sceneName);
    // HandleMessage on the current scene; nothing without one.
    void SendMessage(const std::string& msg, const std::any& para = {});
    LogicSceneBase* GetCurScene() const { return curScene.get(); }
    // The current scene when it is a T (or derives from it), else none.
    template <class T>
    T* GetCurScene() const {
        return dynamic_cast<T*>(curScene.get());
    }
    // Leaves the current scene for its prevScene, or for "MainScene" when it has none.
    void ExitCurScene();
    // Hide and Destroy on every kept scene; then no scene is kept or current.
    void DestroyAllScene();

    // How windows are closed on a scene change; the window framework sets it when it starts.
    void SetWindowCloser(WindowCloser closer) { windowCloser = std::move(closer); }

    // Windows to close on every scene change.
    std::set<std::string> changeSceneCloseWindowNames;

private:
    std::shared_ptr<LogicSceneBase> FindKept(const std::string& name) const;
    void Keep(const std::string& name, const std::shared_ptr<LogicSceneBase>& scene);
    void Forget(const std::string& name);
    void CloseChangeSceneWindows();

    // Kept scenes by name, in the order they were kept.
    std::vector<std::pair<std::string, std::shared_ptr<LogicSceneBase>>> sceneMap;
    std::shared_ptr<LogicSceneBase> curScene;
    WindowCloser windowCloser;
};
