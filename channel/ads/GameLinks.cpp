/*
 * Supplies the hooks that the ad manager, save, tables and bindings leave open, so those parts
 * need not know each other. Two local adapters do the translation: one forwards counters to the
 * static save functions, the other presents a UI panel as an ad button. The connecting lambdas
 * look up their targets when called, so the manager and SDK may appear later than the connection.
 */
#include "channel/ads/GameLinks.h"

#include "channel/ads/AdArchive.h"
#include "channel/ads/AdSdkManager.h"
#include "channel/ads/RemoteConfig.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/input/Input.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/BindingVideoFlag.h"

namespace {

// The ad manager's view of the save archive.
class ArchiveAdArchive final : public IAdArchive {
public:
    // The adapter holds no state; each call goes straight to the save, so the values are current.
    void AddDayAdCount() override { Archive::AddDayAdCount(); }
    void AddTotalAdCount() override { Archive::AddTotalAdCount(); }
    void AddTotalRewardAndInterstitialAdCount() override { Archive::AddTotalRewardAndInterstitialAdCount(); }
    int TotalPassLevelCount() override { return Archive::TotalPassLevelCount(); }
    int GetCoin() override { return Archive::GetCoin(); }
    int GetDiamond() override { return Archive::GetDiamond(); }
    int GetTotalAdCount() override { return Archive::GetTotalAdCount(); }
    int GetLoginDay() override { return Archive::GetLoginDay(); }
};

// A UI component registered as a video-ad button; it reads as gone once the component is disposed.
class UiAdButton final : public IAdButton {
public:
    // The component must not be null, as its id is read here. The id is copied so that Key still
    // answers after the component is disposed.
    explicit UiAdButton(engine::ui::Panel* component)
        : key(component->GetInstanceId()), component(component) {}

    std::uint64_t Key() const override { return key; }
    bool IsGone() const override { return !component; }

    bool SetLoaderUrl(std::string_view loaderName, const std::string& url) override {
        engine::ui::Loader* loader = Loader(loaderName);
        if (!loader) return false;
        loader->SetUrl(url);
        return true;
    }

    bool SelectLoadedPage(std::string_view loaderName, std::string_view controller,
                          std::string_view page) override {
        // Each step of the chain may be missing: the loader, the component it shows, or the
        // controller. Any gap gives false and changes nothing.
        engine::ui::Loader* loader = Loader(loaderName);
        engine::ui::Panel* shown = loader ? loader->GetComponent() : nullptr;
        engine::ui::Controller* ctr = shown ? shown->GetController(controller) : nullptr;
        if (!ctr) return false;
        ctr->SetSelectedPage(std::string(page));
        return true;
    }

private:
    engine::ui::Loader* Loader(std::string_view name) const {
        // The handle is tested on every lookup, so a disposed component simply has no loader.
        return component ? component->GetChild<engine::ui::Loader>(name) : nullptr;
    }

    std::uint64_t key;
    engine::Handle<engine::ui::Panel> component;
};

}  // namespace

void ConnectChannelServices() {
    AdSdkManager::SetArchive(std::make_shared<ArchiveAdArchive>());
    AdSdkManager::SetTouchCountSource([] { return engine::Input::TouchCount(); });
    AdSdkManager::SetItemUrlLookup([](const std::string& package, const std::string& item) {
        return UIManager::GetItemUrl(package, item);
    });
    Archive::cloudSnapshotSink = [](const std::string& key, std::int64_t version,
                                    const std::string& content) {
        // A snapshot that arrives while no manager exists is not passed on.
        if (AdSdkManager* ads = AdSdkManager::Instance()) ads->UpdateCloudArchiveCache(key, version, content);
    };
    // Read at each call, so a configuration that changes later is picked up.
    TableExtension::themeIdSource = [] { return RemoteConfig::Singleton().config.themeId2; };
    BindingVideoFlag::SetQuery([] {
        // Asks for existence first, so a binding can query the flag before there is an SDK and get
        // false.
        TolvoSdk* sdk = TolvoSdk::HasInstance() ? TolvoSdk::Instance() : nullptr;
        return sdk && sdk->GetVideoFlag();
    });
}

std::shared_ptr<IAdButton> MakeAdButton(engine::ui::Panel* component) {
    // Null gives null, which AddHandle ignores, so callers can chain the two without a check.
    return component ? std::make_shared<UiAdButton>(component) : nullptr;
}
