#pragma once

#include <string>
#include <vector>

namespace icongen {

// The build step: every package picture with a "file" is drawn from the description of the same
// name in `iconDir` (all *.json there) at the picture's size, and written under `assetDir`.
class IconGen {
public:
    struct Result {
        std::vector<std::string> written;   // files, relative to the asset folder, in writing order
        std::vector<std::string> problems;  // one line each; any problem fails the build
    };
    static Result Run(const std::string& iconDir, const std::string& assetDir,
                      const std::vector<std::string>& packageFiles);
};

}  // namespace icongen
