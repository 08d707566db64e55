/*
 * Queues scene loads and carries them out at frame end. LoadScene parses its file at once and
 * queues the result, while LoadSceneAsync queues a request without a file, which FrameEnd reads
 * first and builds one frame end later. Both share one queue, so scenes are built in the order
 * they were asked for. A built scene goes from Build to NotifyLoaded and then to its operation's
 * Finish, which runs the completion callbacks.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneFile.h"

namespace engine {

// The pending loads and the sceneLoaded handlers of the running engine.
class SceneLoader final : public EngineSystem {
public:
    static SceneLoader& Get() { return Engine::Instance().GetOrAddSystem<SceneLoader>(); }

    // Last, so that a swap happens after every other system has finished with the frame.
    FramePhase Phase() const override { return FramePhase::SceneLoads; }

    void Enqueue(std::shared_ptr<SceneLoadOperation> op, std::shared_ptr<const FileDescription> file) {
        queue.push_back({std::move(op), std::move(file)});
    }

    int AddHandler(SceneManager::SceneLoadedHandler handler) {
        handlers.push_back({nextHandlerId, std::move(handler)});
        return nextHandlerId++;
    }
    void RemoveHandler(int id) {
        std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
    }

    void FrameEnd() override {
        // Loads asked for while these run wait for the next frame end.
        const std::size_t count = queue.size();
        for (std::size_t i = 0; i < count && !queue.empty(); ++i) {
            // With an async load A and then a LoadScene B asked for in the same frame, this frame
            // end reads A and returns; the next one builds A and then B.
            if (!queue.front().file) {
                Request& front = queue.front();
                front.file = SceneFile::LoadScene(front.op->SceneName());
                if (front.file) {
                    front.op->progress = 0.9f;
                    return;  // built at the next frame end; the loads behind it keep their turn
                }
                // The queue moves on before Finish, whose callbacks may ask for further loads. A
                // failed read does not end the loop, so the next request gets its turn now.
                auto failed = std::move(front.op);
                queue.pop_front();
                failed->Finish(nullptr);
                continue;
            }
            Request request = std::move(queue.front());
            queue.pop_front();
            Scene* scene = Build(*request.file, request.op->SceneName(), request.op->Mode());
            NotifyLoaded(scene, request.op->Mode());
            request.op->Finish(scene);
        }
    }

    // Pending operations are dropped without Finish: their callbacks do not run and IsDone stays
    // false.
    void Shutdown() override {
        queue.clear();
        handlers.clear();
    }

private:
    struct Request {
        std::shared_ptr<SceneLoadOperation> op;
        std::shared_ptr<const FileDescription> file;  // none until an async load has read it
    };

    static Scene* Build(const FileDescription& file, const std::string& name, SceneLoad mode) {
        Engine& engine = Engine::Instance();
        // Kept as an id and looked up again after building, so a scene gone by then is not made
        // active.
        const std::uint64_t previous = engine.GetActiveScene() ? engine.GetActiveScene()->GetId() : 0;
        Scene* scene = engine.CreateScene(name);
        // Active first: whatever the unloaded objects create while they go lands in the new scene.
        engine.SetActiveScene(scene);
        if (mode == SceneLoad::Replace) {
            for (Scene* s : engine.LoadedScenes())
                if (s != scene && s != engine.PersistentScene()) engine.UnloadSceneNow(s);
        }
        ObjectBuilder builder;
        auto roots = builder.BuildScene(file);
        builder.ResolveReferences();
        // Add restores the earlier active scene before any root is activated, so Wake already runs
        // with that scene active.
        if (mode == SceneLoad::Add)
            if (Scene* kept = engine.FindSceneById(previous)) engine.SetActiveScene(kept);
        // An earlier root's Wake may destroy a later root, so each handle is checked at its turn.
        for (auto& root : roots)
            if (root.object && root.wantActive) root.object->SetActive(true);
        return scene;
    }

    // Walks a copy, as handlers may change the list. If 1, 2 and 3 are registered and 1 removes 2
    // and adds 4, then 1 and 3 run and 4 waits for the next load.
    void NotifyLoaded(Scene* scene, SceneLoad mode) {
        const auto snapshot = handlers;
        for (const auto& [id, handler] : snapshot) {
            const bool stillThere = std::any_of(handlers.begin(), handlers.end(),
                                                [id = id](const auto& h) { return h.first == id; });
            if (stillThere) handler(scene, mode);
        }
    }

    std::deque<Request> queue;
    std::vector<std::pair<int, SceneManager::SceneLoadedHandler>> handlers;
    // Starts at 1 because AddSceneLoaded answers 0 when nothing was registered.
    int nextHandlerId = 1;
};

Scene* SceneLoadOperation::GetScene() const {
    if (!sceneId || !Engine::Exists()) return nullptr;
    return Engine::Instance().FindSceneById(sceneId);
}

void SceneLoadOperation::OnCompleted(std::function<void(SceneLoadOperation&)> callback) {
    if (!callback) return;
    if (done)
        callback(*this);
    else
        callbacks.push_back(std::move(callback));
}

// The results are set before the callbacks run, so each callback sees the final state. With done
// set, an OnCompleted call from inside a callback runs at once instead of growing the list.
void SceneLoadOperation::Finish(Scene* loaded) {
    done = true;
    succeeded = loaded != nullptr;
    sceneId = loaded ? loaded->GetId() : 0;
    if (succeeded) progress = 1.0f;
    auto pendingCallbacks = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : pendingCallbacks) callback(*this);
}

bool SceneManager::LoadScene(const std::string& name, SceneLoad mode) {
    if (!Engine::Exists()) {
        Log::Error("scene '" + name + "': no engine is running");
        return false;
    }
    auto file = SceneFile::LoadScene(name);
    if (!file) return false;
    SceneLoader::Get().Enqueue(std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation(name, mode)),
                               std::move(file));
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(
    const std::string& name, SceneLoad mode, std::function<void(SceneLoadOperation&)> completed) {
    auto op = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation(name, mode));
    // Attached before the engine check, so that a failure there also reaches the callback, before
    // this call returns.
    op->OnCompleted(std::move(completed));
    if (!Engine::Exists()) {
        Log::Error("scene '" + name + "': no engine is running");
        op->Finish(nullptr);
        return op;
    }
    SceneLoader::Get().Enqueue(op, nullptr);
    return op;
}

Scene* SceneManager::GetActiveScene() {
    return Engine::Exists() ? Engine::Instance().GetActiveScene() : nullptr;
}

int SceneManager::AddSceneLoaded(SceneLoadedHandler handler) {
    if (!handler || !Engine::Exists()) return 0;
    return SceneLoader::Get().AddHandler(std::move(handler));
}

// Uses FindSystem rather than Get, so removing a handler does not create the loader.
void SceneManager::RemoveSceneLoaded(int id) {
    if (Engine::Exists())
        if (auto* loader = Engine::Instance().FindSystem<SceneLoader>()) loader->RemoveHandler(id);
}

}  // namespace engine
