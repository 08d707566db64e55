/*
 * Checks loading of assets from files, both through a table that maps names to files and through
 * the resource store that finds files by name. The table tests load one mixed table, ask for each
 * kind of asset by its name, and make sure that bad entries are logged and left out. The store
 * tests cover lookup without an extension, reuse of what was already read, and release. An audio
 * source that names its clip by file is checked at the end.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetTable.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldReader.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class AssetTableTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Table files, resources and clips are all looked up under this folder, so it is set
        // before any test body runs.
        Application::SetAssetPath(ASSETS_TEST_DATA_DIR);
    }
};

TEST_F(AssetTableTest, LoadsEveryKindByPathAndLeavesOutWhatCannotLoad) {
    auto table = AssetTable::Load("AllAssets.json");
    ASSERT_TRUE(table);
    // A bad entry does not spoil the table: the six good ones load, and the five named below are
    // counted and logged.
    EXPECT_EQ(table->Size(), 6u);
    EXPECT_EQ(table->FailedCount(), 5);
    for (const char* bad : {"Sounds/broken", "Entities/Missing", "Escape", "Odd", "NoFile"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(table->Find(bad), nullptr);
        EXPECT_TRUE(log.Contains(std::string("entry '") + bad + "'"));
    }
    EXPECT_TRUE(log.Contains("broken WAV file"));
    EXPECT_TRUE(log.Contains("refusing the path '../AllAssets.json'"));

    const Asset* bar = table->Find("Entities/Other/HpBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Kind(), AssetKind::Template);
    EXPECT_EQ(bar->As<AudioClip>(), nullptr);  // asking for another kind gives none
    // Copy makes a scene object out of the template, with its children, so the bar can be found
    // below it.
    SceneObject* copy = bar->As<TemplateAsset>()->Copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "HpBar");
    EXPECT_TRUE(copy->GetTransform()->Find("bar"));
    // An entry's name need not match its file: this one is listed under Bars and comes from
    // another folder.
    EXPECT_EQ(table->Find("Bars/Rank")->As<TemplateAsset>()->GetPath(), "Entities/Other/RankBar");

    auto clip = table->Find("Sounds/click")->As<AudioClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetName(), "click");
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);

    auto design = table->Find("design")->As<TextAsset>();
    ASSERT_TRUE(design);
    EXPECT_EQ(design->Bytes().size(), 9u);
    // The data holds bytes that are not text, so the length and the last byte are checked instead
    // of a string.
    EXPECT_EQ(design->Bytes()[8], 2);

    auto curve = table->Find("Maps/curve")->As<Texture2D>();
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->Height(), 2);
    // A sample in the middle blends neighbouring pixels, so the value is a computed one and is
    // compared with a tolerance.
    EXPECT_NEAR(curve->GetPixelBilinear(0.5f, 0.5f).r, 0.75f, 1e-5f);

    auto sky = table->Find("Sky/day")->As<Material>();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->GetShaderName(), "sky");
    EXPECT_FLOAT_EQ(sky->GetFloat("_Brightness"), 1.3f);
    EXPECT_EQ(sky->GetName(), "day");
}

TEST_F(AssetTableTest, AMissingOrBrokenTableYieldsNone) {
    EXPECT_FALSE(AssetTable::Load("Nope.json"));
    EXPECT_TRUE(log.Contains("cannot open"));
    // The second argument is the name the log uses for the table, as in 'number is broken' below.
    EXPECT_FALSE(AssetTable::Parse(nlohmann::json::array(), "list"));
    EXPECT_FALSE(AssetTable::Parse(nlohmann::json{{"assets", 3}}, "number"));
    EXPECT_TRUE(log.Contains("number is broken: it needs an object 'assets'"));
    // The file exists, so this gets past opening and fails in parsing, unlike the missing one
    // above.
    EXPECT_FALSE(AssetTable::Load("design/design.bytes"));  // not JSON
    EXPECT_TRUE(log.Contains("is broken: it is not JSON"));
}

TEST_F(AssetTableTest, TheResourceStoreFindsFilesWithoutTheirExtension) {
    auto settings = Resources::LoadText("BuildSettings");
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->Text().find("\"channel\""), std::string::npos);
    // Compares the objects themselves, not their text: a second read of the file would give
    // another object.
    EXPECT_EQ(Resources::LoadText("BuildSettings"), settings);  // read once
    auto ping = Resources::LoadClip("ping");
    ASSERT_TRUE(ping);
    EXPECT_NEAR(ping->Length(), 0.1f, 1e-6f);
    EXPECT_TRUE(Resources::LoadTemplate("Entities/Other/HpBar"));

    EXPECT_FALSE(Resources::LoadText("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resource 'Missing' (text): no such file"));
    EXPECT_FALSE(Resources::LoadText("../AllAssets"));
    EXPECT_TRUE(log.Contains("plain relative path"));
    // The name does exist as a text, but a clip lookup does not fall back to other kinds of file.
    EXPECT_FALSE(Resources::LoadClip("BuildSettings"));  // clips are .wav files

    Resources::ReleaseUnused();
    // The store has forgotten the text, so it is read again into a new object, although the test
    // still has the first one in settings.
    EXPECT_NE(Resources::LoadText("BuildSettings"), settings);

    // A source in a template names its clip by file.
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    // Unlike names given to the store, this path carries its extension and is taken from the asset
    // folder.
    source->ReadFields(
        FieldReader(nlohmann::json{{"clip", "sounds/click.wav"}, {"volume", 0.5}, {"loop", true}}));
    ASSERT_TRUE(source->GetClip());
    EXPECT_FLOAT_EQ(source->GetClip()->Length(), 0.25f);
    EXPECT_TRUE(source->GetLoop());
    // An absolute path is refused, and the slot is emptied: the clip from the first read does not
    // stay behind.
    source->ReadFields(FieldReader(nlohmann::json{{"clip", "/etc/passwd"}}));
    EXPECT_FALSE(source->GetClip());
}

}  // namespace
