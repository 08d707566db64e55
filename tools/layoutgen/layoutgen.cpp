// Writes the level layout assets from the readable level list: for every level, its track blocks
// (the theme's blocks laid end to end, in ring order) and its props, as Base64 of the layout JSON.
//
//   layoutgen <levels.json> <output folder>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/text/Base64.h"

namespace {

using nlohmann::ordered_json;

struct Prop {
    float z = 0;
    std::string path;
    float x = 0;
};

ordered_json Vec(float x, float y, float z) {
    return {{"x", x}, {"y", y}, {"z", z}};
}

// "z Kind x" (x defaults to 0): the template is the kind's folder plus the theme name, or for
// "Kind/Name" that folder's template Name + the theme name.
bool ParseProp(const std::string& text, const std::string& theme, Prop& out) {
    std::istringstream in(text);
    std::string kind;
    if (!(in >> out.z >> kind)) return false;
    if (!(in >> out.x)) out.x = 0;
    const bool named = kind.find('/') != std::string::npos;
    out.path = "Entities/MapProps/" + kind + (named ? "" : "/") + theme;
    return true;
}

bool Fail(const std::string& what) {
    std::cerr << "layoutgen: " << what << "\n";
    return false;
}

bool WriteLevel(const ordered_json& themes, const ordered_json& level, const std::filesystem::path& outDir) {
    const std::string name = level.value("name", "");
    const std::string theme = level.value("theme", "");
    if (name.empty() || !themes.contains(theme)) return Fail("level '" + name + "' names no known theme");
    const ordered_json& t = themes[theme];
    const auto& blockPaths = t["blocks"];
    const float blockLength = t.value("blockLength", 50.0f);
    const int blockCount = level.value("blocks", 8);
    if (blockPaths.empty() || blockCount < 1) return Fail(name + ": no blocks");

    ordered_json layout;
    layout["mapBlocks"] = ordered_json::array();
    // The first block starts one block behind the origin, so the cars stand on road from the start.
    for (int i = 0; i < blockCount; ++i)
        layout["mapBlocks"].push_back({{"path", blockPaths[static_cast<std::size_t>(i) % blockPaths.size()]},
                                       {"z", static_cast<float>(i - 1) * blockLength},
                                       {"len", blockLength}});

    std::vector<Prop> props;
    for (const auto& start : level.value("aiStarts", ordered_json::array()))
        props.push_back(
            {start.at(1).get<float>(), "Entities/MapProps/AIStartPoint/" + theme, start.at(0).get<float>()});
    for (const auto& text : level.value("props", ordered_json::array())) {
        Prop p;
        if (!ParseProp(text.get<std::string>(), theme, p))
            return Fail(name + ": bad prop '" + text.dump() + "'");
        props.push_back(p);
    }
    if (level.contains("finish"))
        props.push_back({level["finish"].get<float>(), "Entities/MapProps/End/" + theme, 0});
    // The runtime only ever tests the next prop in the list, so they go in track order.
    std::stable_sort(props.begin(), props.end(), [](const Prop& a, const Prop& b) { return a.z < b.z; });

    layout["mapProps"] = ordered_json::array();
    for (const Prop& p : props)
        layout["mapProps"].push_back(
            {{"path", p.path}, {"pos", Vec(p.x, 0, p.z)}, {"scale", Vec(1, 1, 1)}, {"angle", Vec(0, 0, 0)}});
    layout["haveShadowMap"] = false;

    std::ofstream out(outDir / (name + ".txt"), std::ios::binary);
    out << engine::Base64::Encode(layout.dump());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: layoutgen <levels.json> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    const ordered_json source = ordered_json::parse(in, nullptr, false, true);
    if (source.is_discarded() || !source.contains("themes") || !source.contains("levels")) {
        std::cerr << "layoutgen: " << argv[1] << " is not a level list\n";
        return 1;
    }
    const std::filesystem::path outDir = argv[2];
    std::filesystem::create_directories(outDir);
    for (const auto& level : source["levels"])
        if (!WriteLevel(source["themes"], level, outDir)) return 1;
    return 0;
}
