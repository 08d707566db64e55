/*
 * Keeps a process-wide list of joined window classes and hands it to the window manager. Register
 * first walks a constant table built from GAME_WINDOW_CLASSES, looking up each name among the
 * joined classes, and then adds the joined classes that the table does not name. A class that
 * joins after Register has run stays unknown to the manager until Register runs again.
 */
#include "ui/framework/CSWindowRegister.h"

#include <algorithm>
#include <vector>

#include "engine/core/ProcessState.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WinResConfig.h"

namespace {

struct JoinedClass {
    std::string name;
    CSWindowRegister::Factory factory;
    std::string package;
};

// A function-local static is built on first use, so a class can join during static initialisation
// of another source file.
std::vector<JoinedClass>& Joined() {
    static std::vector<JoinedClass> joined;
    return joined;
}

// The screens join their classes at each boot, a test its own; none outlives the run.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset(&CSWindowRegister::RemoveAllWindowClasses);

// The pointer leads into the vector, so it must not be kept across a later join or a clear.
JoinedClass* FindJoined(std::string_view name) {
    auto& joined = Joined();
    const auto it =
        std::find_if(joined.begin(), joined.end(), [&](const JoinedClass& j) { return j.name == name; });
    return it == joined.end() ? nullptr : &*it;
}

struct FixedRow {
    std::string_view name;
    bool invalidTopJudge, invalidTopJudge2, ingoreSceneOprWhenOpen;
};

// The package column is dropped here; Register takes the package from WinResConfig.
#define GAME_WINDOW_FIXED_ROW(cls, pkg, topJudge, topJudge2, sceneOpr) \
    FixedRow{#cls, topJudge, topJudge2, sceneOpr},
constexpr FixedRow kFixedRows[] = {GAME_WINDOW_CLASSES(GAME_WINDOW_FIXED_ROW)};
#undef GAME_WINDOW_FIXED_ROW

bool IsFixed(std::string_view name) {
    return std::any_of(std::begin(kFixedRows), std::end(kFixedRows),
                       [&](const FixedRow& row) { return row.name == name; });
}

}  // namespace

void CSWindowRegister::AddWindowClass(const std::string& className, Factory factory,
                                      const std::string& package) {
    // Replacing in place keeps the class at its first join position, so the registration order
    // does not change.
    if (JoinedClass* existing = FindJoined(className)) {
        existing->factory = std::move(factory);
        existing->package = package;
        return;
    }
    Joined().push_back({className, std::move(factory), package});
}

bool CSWindowRegister::HasWindowClass(const std::string& className) {
    return FindJoined(className) != nullptr;
}

void CSWindowRegister::RemoveAllWindowClasses() {
    Joined().clear();
}

void CSWindowRegister::Register(UIManager& uimgr) {
    // The table order becomes the order of the manager's records, which CloseAllWindow and SetText
    // walk.
    for (const FixedRow& row : kFixedRows) {
        const JoinedClass* joined = FindJoined(row.name);
        if (!joined) continue;
        const PackageComNamePair* res = WinResConfig::Find(row.name);
        uimgr.ReqisterWindowType(joined->name, joined->factory, std::string(res->package),
                                 row.invalidTopJudge, row.invalidTopJudge2, row.ingoreSceneOprWhenOpen);
    }
    // Classes outside the table get all three flags false, so they take part in the top-window
    // search.
    for (const JoinedClass& joined : Joined())
        if (!IsFixed(joined.name))
            uimgr.ReqisterWindowType(joined.name, joined.factory, joined.package, false, false, false);
}
