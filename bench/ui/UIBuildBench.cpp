// Building a large package component (a few hundred children of mixed kinds, nested buttons
// included) and disposing it, per operation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine::ui;

// A package whose component "Big" holds `children` children: texts, pictures, graphs, loaders and
// buttons built from another component, each with a relation to the parent.
std::string BigPackage(int children) {
    std::string text = R"({"name": "Bench", "images": [{"name": "pic", "size": [32, 32]}], "components": [
        {"name": "Btn", "extension": "button", "size": [100, 40],
         "controllers": [{"name": "button", "pages": ["up", "down"]}],
         "children": [{"name": "title", "kind": "text", "size": [100, 40]}, {"name": "icon", "kind": "loader", "size": [40, 40]}]},
        {"name": "Big", "size": [750, 1334], "controllers": [{"name": "c1", "pages": ["a", "b"]}], "children": [)";
    const char* kinds[] = {
        R"({"name": "t%d", "kind": "text", "text": "hello", "size": [200, 30], "relations": [{"target": "", "types": ["width"]}]})",
        R"({"name": "p%d", "kind": "image", "src": "pic", "relations": [{"target": "", "types": ["center-to-center"]}]})",
        R"({"name": "g%d", "kind": "graph", "size": [10, 10], "pageBindings": {"display": {"controller": "c1", "pages": ["a"]}}})",
        R"({"name": "l%d", "kind": "loader", "size": [64, 64], "url": "pkg://Bench/pic", "fill": "scale"})",
        R"({"name": "b%d", "kind": "button", "src": "Btn", "title": "go"})",
    };
    bench_support::AppendNumberedChildren(text, children, kinds);
    text += "]}]}";
    return text;
}

struct BenchUI {
    explicit BenchUI(int children) {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        eng = std::make_unique<engine::Engine>();
        Package::AddPackageFromJson(BigPackage(children), "bench");
    }
    std::unique_ptr<engine::Engine> eng;
};

void BM_BuildAndDispose(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    BenchUI ui(children);
    UISystem* system = UISystem::Get();
    for (auto _ : state) {
        WidgetPtr<Widget> big = Package::CreateObject("Bench", "Big");
        benchmark::DoNotOptimize(big.get());
        big.reset();
        system->CollectDisposed();
    }
    state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_BuildAndDispose)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// The same on the stage: added to the root (stage events, auto-play) and disposed there.
void BM_ShowAndDisposeOnStage(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    BenchUI ui(children);
    UISystem* system = UISystem::Get();
    RootPanel* root = RootPanel::Get();
    for (auto _ : state) {
        Widget* big = root->AddChild(Package::CreateObject("Bench", "Big"));
        big->Dispose();
        system->CollectDisposed();
    }
    state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_ShowAndDisposeOnStage)->Arg(300)->Unit(benchmark::kMicrosecond);

// Resizing a built component: every child follows its relation to the parent.
void BM_ResizeWithRelations(benchmark::State& state) {
    BenchUI ui(300);
    WidgetPtr<Widget> big = Package::CreateObject("Bench", "Big");
    float w = 750;
    for (auto _ : state) {
        w = w == 750 ? 800 : 750;
        big->SetSize(w, 1334);
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_ResizeWithRelations)->Unit(benchmark::kMicrosecond);

}  // namespace
