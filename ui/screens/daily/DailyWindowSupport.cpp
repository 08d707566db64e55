#include "ui/screens/daily/DailyWindowSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"

engine::SceneObject* DailyWindowSupport::BuildStage(const std::string& templatePath,
                                                    const engine::Vector3& position,
                                                    engine::ui::Loader* loader, std::string_view who) {
    engine::SceneObject* stage = ResHelper::Instantiate(templatePath);
    if (!stage) return nullptr;
    stage->GetTransform()->SetPosition(position);
    engine::SceneObject* cameraObject = ResHelper::FindObjectByNameInAllChildren(stage, "MainCamera");
    const engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    const auto& texture = camera ? camera->GetTargetTexture() : nullptr;
    if (!texture) {
        engine::Log::Error(std::string(who) + ": the scene's MainCamera draws into no texture");
        return stage;
    }
    if (loader)
        loader->SetTexture(std::make_shared<engine::ui::LoaderTexture>(engine::ui::LoaderTexture{
            "MainCamera", static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}));
    return stage;
}

bool DailyWindowSupport::IsLiveWindow(const BaseWindow* window) {
    return window && !window->IsClose() && UIManager::Singleton().GetWindow(window->GetName()) == window;
}

void DailyWindowSupport::AdsOnShown(AdSdkManager::SceneName scene, bool firstShowOnly) {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    ads->SetCurrentScene(scene);
    ads->HideGameClubButton();
    if (firstShowOnly && ads->firstLoad) {
        ads->firstLoad = false;
        return;
    }
    ads->ShowInter();
}

void DailyWindowSupport::AdsOnHidden(bool interBeforeScene) {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    if (interBeforeScene) ads->ShowInter();
    ads->SetCurrentScene(AdSdkManager::SceneName::main);
    ads->ShowGameClubButton();
    if (!interBeforeScene) ads->ShowInter();
}

UIManagerExtension::ConfiguredRewards DailyWindowSupport::RewardRows(const std::vector<std::int32_t>& ids,
                                                                     bool knownItemsOnly) {
    UIManagerExtension::ConfiguredRewards rows;
    for (const std::int32_t id : ids) {
        const RewardItemItem* row = ConfigsManager::Instance().RewardItemSet.GetItem(id);
        if (!row) {
            engine::Log::Error("奖励配置不存在: " + std::to_string(id));
            continue;
        }
        if (knownItemsOnly && !ItemOf(row)) continue;
        rows.push_back(row);
    }
    return rows;
}

const itemItem* DailyWindowSupport::ItemOf(const RewardItemItem* reward) {
    return reward ? ConfigsManager::Instance().itemSet.GetItem(reward->itemId()) : nullptr;
}

std::int32_t DailyWindowSupport::DrawDisplayCount(const RewardItemItem& reward) {
    const UIManagerExtension::RewardList drawn = UIManagerExtension::DrawRewards({&reward});
    return drawn.empty() ? 0 : drawn.front().count;
}

void DailyWindowSupport::FillItemCell(engine::ui::Panel* cell, const RewardItemItem& reward,
                                      const itemItem& item) {
    UIManagerExtension::SetItemInfo(cell, item, DrawDisplayCount(reward));
}

void DailyWindowSupport::SetChildText(engine::ui::Panel* parent, std::string_view child,
                                      const std::string& text) {
    engine::ui::Widget* object = parent ? parent->GetChild(child) : nullptr;
    if (!object) {
        engine::Log::Error("界面缺少子对象: " + std::string(child));
        return;
    }
    object->SetText(text);
}

void DailyWindowSupport::SelectPage(engine::ui::Panel* owner, std::string_view controller,
                                    const std::string& page) {
    engine::ui::Controller* ctr = owner ? owner->GetController(controller) : nullptr;
    if (!ctr) {
        engine::Log::Error("界面缺少控制器: " + std::string(controller));
        return;
    }
    ctr->SetSelectedPage(page);
}

engine::ui::Panel* DailyWindowSupport::AsCell(engine::ui::Widget* item, std::string_view what) {
    auto* cell = item ? item->As<engine::ui::Panel>() : nullptr;
    if (!cell) engine::Log::Error("列表没有给出格子: " + std::string(what));
    return cell;
}
