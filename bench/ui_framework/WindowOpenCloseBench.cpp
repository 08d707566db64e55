// Opening and closing a window whose page is a large package component, per operation, through the
// window manager (page build, first attachment, events, top-window bookkeeping, disposal); and the
// cheaper hide and re-open of a window that keeps its page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Package.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UISystem.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"

namespace {

using engine::ui::Package;

// Builds the package "Base" as JSON: a plain full-screen "Layer", and a "UILayer" holding nine
// named copies of it followed by two graphs.
std::string BasePackage() {
    std::string text = R"({"name": "Base", "components": [
        {"name": "Layer", "size": [750, 1334], "opaque": false},
        {"name": "UILayer", "size": [750, 1334], "opaque": false, "children": [)";
    // Each layer entry ends with a comma, which is valid only because the two graphs always
    // follow.
    for (const char* layer :
         {"Bottom", "MainUI", "HUD1", "HUD3", "Popup", "Notice", "Guide", "Loading", "God"})
        text += std::string(R"({"name": ")") + layer + R"(", "kind": "component", "src": "Layer"},)";
    text +=
        R"({"name": "topNotSafeAreaGraph", "kind": "graph"}, {"name": "bottomNotSafeAreaGraph", "kind": "graph"}]}]})";
    return text;
}

// A window component of `children` children of mixed kinds, buttons built from another component.
std::string WindowPackage(int children) {
    std::string text = R"({"name": "BenchMain", "images": [{"name": "pic", "size": [32, 32]}], "components": [
        {"name": "Btn", "extension": "button", "size": [100, 40],
         "controllers": [{"name": "button", "pages": ["up", "down"]}],
         "children": [{"name": "title", "kind": "text", "size": [100, 40]}]},
        {"name": "LargeWindow", "size": [750, 1334], "children": [)";
    // Each text has a single %d for the child's number. The five kinds take turns, so 100 children
    // give 20 of each, with buttons at b4, b9 and on to b99. Each button also brings the title
    // child of "Btn".
    const char* kinds[] = {
        R"({"name": "t%d", "kind": "text", "text": "hello", "size": [200, 30], "relations": [{"target": "", "types": ["width"]}]})",
        R"({"name": "p%d", "kind": "image", "src": "pic"})",
        R"({"name": "g%d", "kind": "graph", "size": [10, 10]})",
        R"({"name": "l%d", "kind": "loader", "size": [64, 64], "url": "pkg://BenchMain/pic"})",
        R"({"name": "b%d", "kind": "button", "src": "Btn", "title": "go"})",
    };
    bench_support::AppendNumberedChildren(text, children, kinds);
    // Closes, in order, the children array, "LargeWindow", the components array and the package.
    text += "]}]}";
    return text;
}

class LargeWindow : public BaseWindow {
public:
    // The benchmarks open, hide and close the window by this same name.
    LargeWindow() : BaseWindow("LargeWindow") {}
    void OnInit() override { SetContentPane(UIManager::CreateUIPage("BenchMain", "LargeWindow", true)); }
};

// Sets up one engine and window manager for a whole benchmark. Both packages are added before the
// manager is initialised and before a window opens, since the window's OnInit creates its page
// from "BenchMain".
struct BenchUI {
    explicit BenchUI(int children) {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        // Start-up reads the language preference; keep the store out of the player's folder.
        engine::Application::SetSaveFolder(
            (std::filesystem::temp_directory_path() / "ui_framework_bench").string());
        eng = std::make_unique<engine::Engine>();
        engine::ui::Stage::SetScreenSize(750, 1334);
        Package::AddPackageFromJson(BasePackage(), "bench base");
        Package::AddPackageFromJson(WindowPackage(children), "bench windows");
        manager = std::make_unique<UIManager>();
        manager->Init();
        manager->ReqisterWindowType<LargeWindow>("BenchMain");
    }
    std::unique_ptr<engine::Engine> eng;
    // Declared after the engine so that it is destroyed first, while the engine still exists.
    std::unique_ptr<UIManager> manager;
};

void BM_OpenAndCloseLargeWindow(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    BenchUI ui(children);
    engine::ui::UISystem* system = engine::ui::UISystem::Get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.manager->Open("LargeWindow", UILayer::Popup));
        ui.manager->Close("LargeWindow");
        // Update and CollectDisposed are inside the timed loop, so disposal counts as part of
        // closing and disposed widgets do not pile up between iterations.
        ui.manager->Update();
        system->CollectDisposed();
    }
    // Counts direct children only: 1000 iterations with 300 children report 300000 items, leaving
    // out the buttons' own titles.
    state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_OpenAndCloseLargeWindow)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_HideAndReopenLargeWindow(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    BenchUI ui(children);
    // This first opening pays for building the page before timing starts, so the loop measures
    // only hiding and showing again.
    ui.manager->Open("LargeWindow", UILayer::Popup);
    for (auto _ : state) {
        ui.manager->Hide("LargeWindow");
        benchmark::DoNotOptimize(ui.manager->Open("LargeWindow", UILayer::Popup));
        ui.manager->Update();
    }
}
// Uses the largest size of the benchmark above, so its 600 row is the one to compare with.
BENCHMARK(BM_HideAndReopenLargeWindow)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
