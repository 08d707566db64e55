#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/framework/BoundWindow.h"

namespace engine {
class SceneObject;
}
class MainShengDanItemCollect;
class MainShengDanWindowCollect;
class RewardItemItem;
class shengdanItem;

// The new-user event: one task per row of the task table, claimed once its target is met (levels
// passed, videos watched, login days) or bought for coins or diamonds; each task is done for good.
// A small 3D scene is drawn into the window as decoration.
class ShengDanWindow : public BoundWindow<MainShengDanWindowCollect> {
public:
    // Where the task list places a row: ready first, then the others, done last.
    enum class RowMark { None, Ready, NotReady, Done };

    // One task row while the window lives.
    struct TaskRow {
        // The task's position in the table: its done flag's key.
        int index = 0;
        const shengdanItem* cfg = nullptr;
        const RewardItemItem* reward = nullptr;
        // The task's current count and done flag, read when the window was built.
        std::int32_t count = 0;
        bool done = false;
        RowMark mark = RowMark::None;
        std::unique_ptr<MainShengDanItemCollect> uis;
    };

    static constexpr const char* kSceneTemplate = "ShengDanSceneRoot";

    ShengDanWindow();
    ~ShengDanWindow() override;

    void OnShown() override;
    void OnHide() override;
    void OnClose() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void OnSystemBackKey() override;

    // The current count of a task type; 0 for a type the window does not know.
    static std::int32_t CurrentCount(int taskType);
    // The display order of rows by their marks: positions into `marks`.
    static std::vector<int> DisplayOrder(const std::vector<RowMark>& marks);

    engine::Handle<engine::SceneObject> sceneRoot;
    std::vector<std::unique_ptr<TaskRow>> rows;

protected:
    void OnPageBuilt() override;

private:
    void BuildScene();
    void FillRow(TaskRow& row);
    void Claim(TaskRow& row);
    void Buy(TaskRow& row);
    void DestroyScene();
    void CloseWindow();
};
