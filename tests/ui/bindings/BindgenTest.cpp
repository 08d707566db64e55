// The binding generator, run as the build runs it, over a small package and small binding lists.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Outcome of one run. A status of -1 means that the run did not end by a normal exit, so it
// matches neither the 0 of a good list nor the 1 of a refusal.
struct BindgenRun {
    int status = -1;
    std::string errors;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the binding list into a fresh folder and runs bindgen over it and the Mini package.
BindgenRun Bindgen(const std::string& list, const fs::path& dir) {
    // `dir` has to exist already, as the list and stderr.txt are written straight into it. The
    // generated files go to its subfolder "out", which is not created here.
    const fs::path listFile = dir / "bindings.json";
    std::ofstream(listFile) << list;
    const fs::path errFile = dir / "stderr.txt";
    // Paths are quoted for the shell, and stderr goes to a file because std::system hands back
    // nothing but a status.
    const std::string command = std::string("\"") + BINDGEN_EXE + "\" \"" + listFile.string() + "\" \"" +
                                (dir / "out").string() + "\" \"" + BINDINGS_TEST_DATA + "/Mini.json\" 2> \"" +
                                errFile.string() + "\"";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
    // 256. The macros unpack it, so the tests can tell a refusal from a crash.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(errFile)};
}

// A list with one binding "Panel" whose fields are given.
std::string PanelList(const std::string& fields, const std::string& extra = "") {
    // `extra` is spliced in behind the closing bracket of the fields, still inside the Panel
    // object, so it must start with a comma when it is not empty. Badge is bound as well, because
    // a field can nest a binding only if the list has one for it.
    return R"({"package": "Mini", "bindings": [
        {"component": "Badge", "fields": [{"name": "count", "kind": "text field"}]},
        {"component": "Panel", "fields": [)" +
           fields + "]" + extra + "}]}";
}

// One field for each way of binding: text, button, nested binding, controller and transition. The
// numbers under "text" are language ids, and videoBtn has none.
const char* const kGoodFields = R"(
    {"name": "titleTxt", "kind": "text field", "text": 101},
    {"name": "okBtn", "kind": "button", "text": 102},
    {"name": "videoBtn", "kind": "button"},
    {"name": "badge", "binding": "Badge"},
    {"name": "stateCtr", "kind": "controller"},
    {"name": "openAni", "kind": "transition"})";

}  // namespace

// A good list must exit with 0 and write the classes. The texts and ad icons are passed as extras,
// so the generated source can be searched for a fill through a nested field and for an icon path.
TEST(Bindgen, WritesTheClassesOfAGoodList) {
    const fs::path dir = testing_support::MakeTempDir("bindgen-good");
    const BindgenRun run =
        Bindgen(PanelList(kGoodFields,
                          R"(, "texts": [{"child": "n5", "text": 103}, {"field": "badge.count", "text": 104}],
                  "adIcons": [{"button": "videoBtn", "mode": "follow"}])"),
                dir);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* file :
         {"MiniPanelCollect.h", "MiniPanelCollect.cpp", "MiniBadgeCollect.h", "BindingRegistry.cpp"})
        EXPECT_TRUE(fs::exists(dir / "out" / file)) << file;
    const std::string header = Slurp(dir / "out" / "MiniPanelCollect.h");
    // The controller's name is the field name without its "Ctr" ending: stateCtr is looked up as
    // "state".
    EXPECT_NE(header.find("BindingRef<engine::ui::Controller> stateCtr;  // \"state\""), std::string::npos);
    EXPECT_NE(header.find("MiniBadgeCollect badge;"), std::string::npos);
    const std::string source = Slurp(dir / "out" / "MiniPanelCollect.cpp");
    // The ad icon entry names just the button; the generator adds the child "adLoader" to the
    // path.
    EXPECT_NE(source.find("\"videoBtn.adLoader\""), std::string::npos);
    // The path badge.count goes through the nested class to its own field, and id 104 belongs to
    // the Panel entry, not to Badge.
    EXPECT_NE(source.find("BindingText::Show(badge.count, BindingText::Get(language, 104));"),
              std::string::npos);
}

TEST(Bindgen, RefusesABindingTheListOrThePackageCannotBack) {
    // Each list has one fault, and `named` holds the words its message needs for someone to find
    // the entry: the class, mostly the component, and the child or key. A missing controller is
    // named as the package would name it, so pageCtr is reported as "page", while closeAni keeps
    // its whole name.
    const struct {
        const char* what;
        std::string list;
        std::vector<std::string> named;  // every part the refusal must name
    } cases[] = {
        {"missing child",
         PanelList(R"({"name": "cancelBtn", "kind": "button"})"),
         {"MiniPanelCollect", "\"Panel\"", "\"cancelBtn\""}},
        {"child of another kind",
         PanelList(R"({"name": "okBtn", "kind": "text field"})"),
         {"MiniPanelCollect", "\"Panel\"", "\"okBtn\"", "button"}},
        {"nested binding over another component",
         PanelList(R"({"name": "other", "binding": "Badge"})"),
         {"MiniPanelCollect", "\"Panel\"", "\"other\"", "Badge"}},
        {"missing controller",
         PanelList(R"({"name": "pageCtr", "kind": "controller"})"),
         {"MiniPanelCollect", "\"Panel\"", "\"page\""}},
        {"missing transition",
         PanelList(R"({"name": "closeAni", "kind": "transition"})"),
         {"MiniPanelCollect", "\"Panel\"", "\"closeAni\""}},
        {"missing child of a text",
         PanelList(kGoodFields, R"(, "texts": [{"child": "n9", "text": 1}])"),
         {"MiniPanelCollect", "\"Panel\"", "\"n9\""}},
        {"missing child on a path",
         PanelList(R"({"name": "okTitle", "kind": "text field", "lookup": "okBtn.label"})"),
         {"MiniPanelCollect", "\"Panel\"", "okBtn.label"}},
        {"ad icon on a button without one",
         PanelList(kGoodFields, R"(, "adIcons": [{"button": "okBtn", "mode": "showOnly"}])"),
         {"MiniPanelCollect", "\"Panel\"", "okBtn.adLoader"}},
        {"component missing from the package",
         R"({"package": "Mini", "bindings": [{"component": "Gone", "fields": []}]})",
         {"MiniGoneCollect", "\"Gone\""}},
        {"controller field without Ctr",
         PanelList(R"({"name": "state", "kind": "controller"})"),
         {"MiniPanelCollect", "\"Panel\"", "\"state\""}},
        {"unknown kind",
         PanelList(R"({"name": "okBtn", "kind": "knob"})"),
         {"MiniPanelCollect", "\"okBtn\"", "knob"}},
        {"misspelt key",
         PanelList(R"({"name": "okBtn", "kind": "button", "lookUp": "x"})"),
         {"MiniPanelCollect", "lookUp"}},
        {"nested binding without its own binding",
         PanelList(R"({"name": "other", "binding": "Other"})"),
         {"MiniPanelCollect", "\"other\"", "Other"}},
        {"text on a nested field that is none",
         PanelList(kGoodFields, R"(, "texts": [{"field": "badge.title", "text": 1}])"),
         {"MiniPanelCollect", "badge.title"}},
        {"field listed twice",
         PanelList(R"({"name": "okBtn", "kind": "button"}, {"name": "okBtn", "kind": "button"})"),
         {"MiniPanelCollect", "\"okBtn\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = testing_support::MakeTempDir("bindgen-bad");
        const BindgenRun run = Bindgen(c.list, dir);
        // Exactly 1, not just any failure: a run that crashed would give another status and must
        // not count as a refusal.
        EXPECT_EQ(run.status, 1);
        for (const std::string& part : c.named)
            EXPECT_NE(run.errors.find(part), std::string::npos) << run.errors;
        // A refused list must leave no registry header behind, or a build could go on with the
        // output of a failed run.
        EXPECT_FALSE(fs::exists(dir / "out" / "BindingRegistry.h"));
    }
}
