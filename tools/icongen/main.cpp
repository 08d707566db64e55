// icongen ICON_DIR ASSET_DIR LIST_FILE PACKAGE...: draws the packages' pictures into the asset
// folder and writes the list of files drawn (what the build waits for).
#include <fstream>
#include <iostream>

#include "tools/icongen/IconGen.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: icongen ICON_DIR ASSET_DIR LIST_FILE PACKAGE...\n";
        return 2;
    }
    const auto result =
        icongen::IconGen::Run(argv[1], argv[2], std::vector<std::string>(argv + 4, argv + argc));
    for (const std::string& p : result.problems) std::cerr << "icongen: " << p << "\n";
    if (!result.problems.empty()) return 1;
    std::ofstream list(argv[3], std::ios::binary | std::ios::trunc);
    for (const std::string& f : result.written) list << f << "\n";
    if (!list) {
        std::cerr << "icongen: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
