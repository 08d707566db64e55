/*
 * Switches between logic scenes, of which one is current and several may be kept by name for
 * reuse. EnterScene hides the scene being left, destroys and forgets it if it asks for that, then
 * shows a kept scene or creates, initializes and shows a new one. Each entered scene normally
 * remembers the one before it in prevScene, and ExitCurScene follows that link back. These links
 * are owning pointers, so teardown has to cut them.
 */
#include "foundation/scenes/LogicSceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/scenes/LogicSceneRegistry.h"

namespace {

// prevScene links can form loops (a kept scene and the scene it was left for); cut them when the
// manager lets go of its scenes so that they are freed.
void CutPrevLinks(std::vector<std::shared_ptr<LogicSceneBase>> roots) {
    for (auto& root : roots) {
        std::shared_ptr<LogicSceneBase> node = std::move(root);
        while (node && node->prevScene) {
            // The next scene is taken over before the present one is let go, so the chain is
            // walked one link at a time. A loop ends the walk when it returns to a scene whose
            // link is already cut.
            auto next = std::move(node->prevScene);
            node->prevScene = nullptr;
            node = std::move(next);
        }
    }
}

}  // namespace

// Only releases the scenes; Hide and Destroy are called by DestroyAllScene, not here.
LogicSceneManager::~LogicSceneManager() {
    std::vector<std::shared_ptr<LogicSceneBase>> roots{curScene};
    for (auto& entry : sceneMap) roots.push_back(entry.second);
    CutPrevLinks(std::move(roots));
}

std::shared_ptr<LogicSceneBase> LogicSceneManager::FindKept(const std::string& name) const {
    for (const auto& [key, scene] : sceneMap)
        if (key == name) return scene;
    return nullptr;
}

void LogicSceneManager::Keep(const std::string& name, const std::shared_ptr<LogicSceneBase>& scene) {
    for (auto& entry : sceneMap) {
        if (entry.first == name) {
            entry.second = scene;
            return;
        }
    }
    sceneMap.emplace_back(name, scene);
}

void LogicSceneManager::Forget(const std::string& name) {
    std::erase_if(sceneMap, [&](const auto& entry) { return entry.first == name; });
}

void LogicSceneManager::CloseChangeSceneWindows() {
    if (changeSceneCloseWindowNames.empty()) return;
    if (!windowCloser) {
        engine::Log::Warning("scene change: no window closer set, windows stay open");
        return;
    }
    // Works on a copy, so a closer that changes the list does not disturb the loop.
    const auto names = changeSceneCloseWindowNames;
    for (const std::string& name : names) windowCloser(name);
}

void LogicSceneManager::EnterScene(const std::string& sceneName) {
    // This copy keeps the old scene alive after it is forgotten and replaced as current.
    const std::shared_ptr<LogicSceneBase> left = curScene;
    if (left && left->sceneName == sceneName) return;
    // Refuse an unknown class before anything is hidden, so the game keeps a current scene.
    if (!FindKept(sceneName) && !LogicSceneRegistry::Has(sceneName)) {
        engine::Log::Error("no logic scene class named " + sceneName);
        return;
    }
    bool leftIsEnd = false;
    if (left) {
        // Read before Hide and Destroy run, so a change they make to the flag has no effect on
        // this switch.
        leftIsEnd = left->isEndScene;
        CloseChangeSceneWindows();
        left->Hide();
        if (left->ExitDestory) {
            left->Destroy();
            Forget(left->sceneName);
        }
    }
    if (const auto kept = FindKept(sceneName)) {
        if (!leftIsEnd) kept->prevScene = left;
        curScene = kept;
        kept->Show();
        return;
    }
    std::shared_ptr<LogicSceneBase> scene = LogicSceneRegistry::Create(sceneName);
    if (!scene) {
        engine::Log::Error("logic scene class " + sceneName + " made no scene");
        return;
    }
    scene->sceneName = sceneName;
    // The scene is registered and made current before Init, so code that Init calls already finds
    // it as the current one.
    Keep(sceneName, scene);
    if (!leftIsEnd) scene->prevScene = left;
    curScene = scene;
    scene->isReInit = true;
    scene->Init();
    scene->Show();
    scene->isReInit = false;
}

void LogicSceneManager::SendMessage(const std::string& msg, const std::any& para) {
    // The local copy keeps the scene alive if its handler switches scenes and so destroys it.
    if (const auto scene = curScene) scene->HandleMessage(msg, para);
}

void LogicSceneManager::ExitCurScene() {
    const std::shared_ptr<LogicSceneBase> left = curScene;
    if (!left) return;
    left->Hide();
    if (left->ExitDestory) {
        left->Destroy();
        Forget(left->sceneName);
    }
    const std::shared_ptr<LogicSceneBase> back = left->prevScene;
    if (!back) {
        // Cleared first, as otherwise EnterScene would hide the old scene a second time, or return
        // at once if that scene is MainScene itself.
        curScene = nullptr;
        EnterScene("MainScene");
        return;
    }
    curScene = back;
    // A scene that was destroyed when it was left is no longer kept under its name, so it is
    // registered again and Init runs once more on the same object. A scene still kept only needs
    // Show.
    if (FindKept(back->sceneName) != back) {
        Keep(back->sceneName, back);
        back->isReInit = true;
        back->Init();
    }
    back->Show();
    back->isReInit = false;
}

void LogicSceneManager::DestroyAllScene() {
    // The loop runs over a copy, so Hide and Destroy may enter or forget scenes without breaking
    // the iteration.
    const auto kept = sceneMap;
    for (const auto& entry : kept) {
        entry.second->Hide();
        entry.second->Destroy();
    }
    std::vector<std::shared_ptr<LogicSceneBase>> roots{curScene};
    for (const auto& entry : kept) roots.push_back(entry.second);
    sceneMap.clear();
    curScene = nullptr;
    CutPrevLinks(std::move(roots));
}
