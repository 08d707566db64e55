/*
 * Checks the order in which LogicSceneManager initialises, shows, hides and destroys scenes as it
 * moves between them. The test scenes write each call into one shared journal, and the cases
 * compare it line by line, so a call that is missing, extra or out of order fails. Serial numbers
 * tell a scene object that is shown again from a newly made one. Scene classes are registered once
 * for the suite, while the manager, journal and serials start afresh for each test.
 */
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/events/Payload.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/scenes/LogicSceneRegistry.h"

namespace {

std::vector<std::string> journal;
// Lets a scene call back into the manager in the middle of a change. It is set just while a
// fixture test runs, and ChattyScene uses it without a check.
LogicSceneManager* manager = nullptr;
int serials = 0;

// Notes every call as "<name>#<serial>:<call>", with "*" while isReInit is set.
class RecordingScene : public LogicSceneBase {
public:
    // Taken at construction, so numbers follow the order in which objects are made, not entered.
    const int serial = ++serials;
    bool keep = false;

    void Init() override {
        Note("Init");
        // ExitDestory decides whether leaving the scene destroys it. A scene that does not clear
        // it is destroyed on exit.
        if (keep) ExitDestory = false;
    }
    void Show() override { Note("Show"); }
    void Hide() override { Note("Hide"); }
    void Destroy() override { Note("Destroy"); }
    // A payload that is not a std::string is left out of the line, and the message name alone is
    // noted.
    void HandleMessage(const std::string& msg, const std::any& para) override {
        const auto text = PayloadAs<std::string>(para);
        Note("Msg " + msg + (text ? " " + *text : ""));
    }

protected:
    void Note(const std::string& what) {
        journal.push_back(sceneName + "#" + std::to_string(serial) + ":" + what + (isReInit ? "*" : ""));
    }
};

class KeptScene : public RecordingScene {
public:
    KeptScene() { keep = true; }
};

// Adds no behaviour. It is a class of its own so that the typed GetCurScene has something to tell
// apart.
class OneLifeScene : public RecordingScene {};

// Asks the manager for things while it is being entered or left.
class ChattyScene : public RecordingScene {
public:
    void Init() override {
        // Noted before the message is sent, so the journal shows the message arriving inside Init.
        // Hide below does the same.
        RecordingScene::Init();
        manager->SendMessage("from Init");
    }
    void Hide() override {
        RecordingScene::Hide();
        manager->SendMessage("from Hide");
    }
};

// Kept like KeptScene, so what sets it apart is the isEndScene flag.
class EndScene : public RecordingScene {
public:
    EndScene() {
        keep = true;
        isEndScene = true;
    }
};

class LogicSceneManagerTest : public ::testing::Test {
protected:
    // The names outlive each test, so registering once is enough. Two of them share KeptScene,
    // which is why journal lines use sceneName and not the class.
    static void SetUpTestSuite() {
        LogicSceneRegistry::Register<KeptScene>("MainScene");
        LogicSceneRegistry::Register<KeptScene>("CarsScene");
        LogicSceneRegistry::Register<RecordingScene>("BossScene");
        LogicSceneRegistry::Register<OneLifeScene>("OneLifePassScene");
        LogicSceneRegistry::Register<ChattyScene>("ChattyScene");
        LogicSceneRegistry::Register<EndScene>("EndScene");
    }
    void SetUp() override {
        journal.clear();
        // Restarting the count makes the first scene of each test #1, whatever ran before.
        serials = 0;
        manager = &scenes;
    }
    // Cleared before the scenes member is destroyed, so no pointer to a dead manager remains.
    void TearDown() override { manager = nullptr; }
    // The journal since the last call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // Gives "none" when nothing is current, and also when the scene is not a RecordingScene.
    std::string Current() const {
        auto* s = dynamic_cast<RecordingScene*>(scenes.GetCurScene());
        return s ? s->sceneName + "#" + std::to_string(s->serial) : "none";
    }

    LogicSceneManager scenes;
    engine::LogCapture log;
};

using Lines = std::vector<std::string>;

TEST_F(LogicSceneManagerTest, KeptSceneIsShownAgainWithoutInit) {
    scenes.EnterScene("MainScene");
    EXPECT_EQ(Take(), (Lines{"MainScene#1:Init*", "MainScene#1:Show*"}));
    scenes.EnterScene("CarsScene");
    EXPECT_EQ(Take(), (Lines{"MainScene#1:Hide", "CarsScene#2:Init*", "CarsScene#2:Show*"}));
    // The serial is still 1 and the star is gone: the same object returns with a Show and no Init.
    scenes.EnterScene("MainScene");
    EXPECT_EQ(Take(), (Lines{"CarsScene#2:Hide", "MainScene#1:Show"}));
    EXPECT_EQ(scenes.GetCurScene()->prevScene->sceneName, "CarsScene");
    scenes.EnterScene("MainScene");  // already current
    EXPECT_TRUE(Take().empty());
}

// BossScene keeps the default and is destroyed on leaving, so its second entry makes object #3,
// while the kept MainScene stays #1 throughout.
TEST_F(LogicSceneManagerTest, DestroyedOnExitSceneIsMadeAnewAtItsNextEntry) {
    scenes.EnterScene("MainScene");
    scenes.EnterScene("BossScene");
    scenes.EnterScene("MainScene");
    scenes.EnterScene("BossScene");
    EXPECT_EQ(Take(),
              (Lines{"MainScene#1:Init*", "MainScene#1:Show*", "MainScene#1:Hide", "BossScene#2:Init*",
                     "BossScene#2:Show*", "BossScene#2:Hide", "BossScene#2:Destroy", "MainScene#1:Show",
                     "MainScene#1:Hide", "BossScene#3:Init*", "BossScene#3:Show*"}));
    // The main scene was entered from the first boss scene, which it still refers to.
    EXPECT_EQ(Current(), "BossScene#3");
    // The chain runs from BossScene#3 to MainScene#1 to BossScene#2. The last was destroyed as a
    // scene, but its object lives on because prevScene still holds it.
    auto* prev = dynamic_cast<RecordingScene*>(scenes.GetCurScene()->prevScene.get());
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(prev->serial, 1);
    EXPECT_EQ(dynamic_cast<RecordingScene*>(prev->prevScene.get())->serial, 2);
}

TEST_F(LogicSceneManagerTest, GenericGetCurSceneChecksTheClass) {
    EXPECT_EQ(scenes.GetCurScene(), nullptr);
    scenes.EnterScene("MainScene");
    // MainScene is a KeptScene, so asking for another class gives null even though a scene is
    // current.
    EXPECT_EQ(scenes.GetCurScene<OneLifeScene>(), nullptr);
    EXPECT_NE(scenes.GetCurScene<RecordingScene>(), nullptr);  // a base class matches too
    scenes.EnterScene("OneLifePassScene");
    EXPECT_EQ(scenes.GetCurScene<OneLifeScene>(), scenes.GetCurScene());
}

// The entered scene is already current when its Init runs, and the left one is still current
// during its Hide. Changing the current scene at another point would send these messages to the
// wrong scene.
TEST_F(LogicSceneManagerTest, MessagesReachTheEnteredSceneDuringItsInitAndTheLeftOneDuringItsHide) {
    scenes.SendMessage("nobody");  // no current scene: nothing
    scenes.EnterScene("MainScene");
    Take();
    scenes.EnterScene("ChattyScene");
    // Wrapped in std::string because a bare literal would be stored in the std::any as a const
    // char*, which is a different type.
    scenes.SendMessage("LoadLevel", std::string("7"));
    scenes.EnterScene("MainScene");
    EXPECT_EQ(Take(), (Lines{"MainScene#1:Hide", "ChattyScene#2:Init*", "ChattyScene#2:Msg from Init*",
                             "ChattyScene#2:Show*", "ChattyScene#2:Msg LoadLevel 7", "ChattyScene#2:Hide",
                             "ChattyScene#2:Msg from Hide", "ChattyScene#2:Destroy", "MainScene#1:Show"}));
}

// BossScene#2 was destroyed when OneLifePassScene was entered, yet prevScene still holds it. Going
// back reuses that object, so the serial stays 2, but it needs Init again.
TEST_F(LogicSceneManagerTest, ExitCurSceneKeepsAndInitialisesADestroyedPrevScene) {
    scenes.EnterScene("MainScene");
    scenes.EnterScene("BossScene");
    scenes.EnterScene("OneLifePassScene");
    Take();
    scenes.ExitCurScene();
    EXPECT_EQ(Take(), (Lines{"OneLifePassScene#3:Hide", "OneLifePassScene#3:Destroy", "BossScene#2:Init*",
                             "BossScene#2:Show*"}));
    EXPECT_EQ(Current(), "BossScene#2");                                 // the same object, kept again
    // Had going back set this to the scene just left, the next exit would return there instead of
    // reaching MainScene.
    EXPECT_EQ(scenes.GetCurScene()->prevScene->sceneName, "MainScene");  // left as it was
    scenes.ExitCurScene();
    EXPECT_EQ(Take(), (Lines{"BossScene#2:Hide", "BossScene#2:Destroy", "MainScene#1:Show"}));
}

TEST_F(LogicSceneManagerTest, ExitCurSceneWithoutPrevSceneEntersTheMainScene) {
    scenes.ExitCurScene();  // nothing current: nothing
    scenes.EnterScene("BossScene");
    Take();
    scenes.ExitCurScene();
    EXPECT_EQ(Take(),
              (Lines{"BossScene#1:Hide", "BossScene#1:Destroy", "MainScene#2:Init*", "MainScene#2:Show*"}));
    // The scene just left is not linked, so MainScene starts without a way back to it.
    EXPECT_EQ(scenes.GetCurScene()->prevScene, nullptr);
}

TEST_F(LogicSceneManagerTest, LeavingAnEndSceneLeavesTheEnteredScenesPrevScene) {
    scenes.EnterScene("MainScene");
    scenes.EnterScene("EndScene");
    scenes.EnterScene("MainScene");
    // Null since its first entry, and coming from EndScene does not set it. Entering CarsScene
    // afterwards links as usual, so the exception ends with the end scene.
    EXPECT_EQ(scenes.GetCurScene()->prevScene, nullptr);
    scenes.EnterScene("CarsScene");
    EXPECT_EQ(scenes.GetCurScene()->prevScene->sceneName, "MainScene");
}

// The name is resolved before the current scene is touched, so the failed entry causes no Hide and
// MainScene#1 stays current.
TEST_F(LogicSceneManagerTest, UnknownSceneNameChangesNothing) {
    scenes.EnterScene("MainScene");
    Take();
    scenes.EnterScene("NoSuchScene");
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Current(), "MainScene#1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchScene"));
}

// Scenes go in the order they were entered. MainScene and CarsScene were hidden already and get a
// second Hide, so a scene's Hide must bear being called twice.
TEST_F(LogicSceneManagerTest, DestroyAllSceneHidesAndDestroysEveryKeptScene) {
    scenes.EnterScene("MainScene");
    scenes.EnterScene("CarsScene");
    scenes.EnterScene("BossScene");
    Take();
    scenes.DestroyAllScene();
    EXPECT_EQ(Take(), (Lines{"MainScene#1:Hide", "MainScene#1:Destroy", "CarsScene#2:Hide",
                             "CarsScene#2:Destroy", "BossScene#3:Hide", "BossScene#3:Destroy"}));
    EXPECT_EQ(scenes.GetCurScene(), nullptr);
    // Nothing kept survives, so this entry makes a new object, #4, instead of showing #1 again.
    scenes.EnterScene("MainScene");
    EXPECT_EQ(Take(), (Lines{"MainScene#4:Init*", "MainScene#4:Show*"}));
}

TEST_F(LogicSceneManagerTest, SceneChangeClosesTheListedWindowsBeforeTheHide) {
    scenes.EnterScene("MainScene");
    // Set once but applied to both changes below, so the list is not used up by a scene change.
    scenes.changeSceneCloseWindowNames = {"BattleWindow", "EndWindow"};
    scenes.EnterScene("CarsScene");  // no closer set yet: a warning, no crash
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "window closer"));
    // Writes to the same journal as the scenes, which lets the comparison prove that the windows
    // close before the Hide.
    scenes.SetWindowCloser([](const std::string& name) { journal.push_back("close " + name); });
    Take();
    scenes.EnterScene("MainScene");
    EXPECT_EQ(Take(),
              (Lines{"close BattleWindow", "close EndWindow", "CarsScene#2:Hide", "MainScene#1:Show"}));
}

}  // namespace
