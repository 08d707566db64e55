#include <gtest/gtest.h>

#include "channel/ads/GameLinks.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "tests/support/EngineFixture.h"

using namespace engine::ui;

namespace {

class GameLinksTest : public testing_support::EngineFixture {};

TEST_F(GameLinksTest, AdButtonPointsItsLoaderAndReadsGoneOnceDisposed) {
    WidgetPtr<Panel> button = MakeObject<Panel>();
    Loader* loader = button->AddChild(MakeObject<Loader>());
    loader->SetName("adLoader");
    auto ad = MakeAdButton(button.get());
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->Key(), button->GetInstanceId());
    EXPECT_TRUE(ad->SetLoaderUrl("adLoader", "pkg://Main/adIcon"));
    EXPECT_EQ(loader->GetUrl(), "pkg://Main/adIcon");
    EXPECT_FALSE(ad->SetLoaderUrl("noSuchLoader", "x"));
    // The loader shows no component, so there is no page to pick.
    EXPECT_FALSE(ad->SelectLoadedPage("adLoader", "iconCtr", "oversea"));
    EXPECT_FALSE(ad->IsGone());
    button->Dispose();
    EXPECT_TRUE(ad->IsGone());
    EXPECT_FALSE(ad->SetLoaderUrl("adLoader", "x"));
    EXPECT_EQ(MakeAdButton(nullptr), nullptr);
}

TEST_F(GameLinksTest, ConnectingSetsTheArchiveAndLookupHooks) {
    ConnectChannelServices();
    EXPECT_TRUE(static_cast<bool>(Archive::cloudSnapshotSink));
    ASSERT_TRUE(static_cast<bool>(TableExtension::themeIdSource));
    EXPECT_EQ(TableExtension::themeIdSource(), 1001);  // the remote settings' default
    // Without an ad manager in the scene the snapshot goes nowhere, and nothing breaks.
    Archive::cloudSnapshotSink(Archive::cloudArchiveKey, 1, "{}");
}

}  // namespace
