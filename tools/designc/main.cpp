// designc build SRC_DIR OUT_BLOB: validates the design sources and writes the blob.
// designc dump BLOB: prints a blob back as tables with the game's own reader.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/designc/DesignCompiler.h"
#include "tools/designc/DesignDump.h"
#include "tools/designc/DesignError.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: designc build SRC_DIR OUT_BLOB\n       designc dump BLOB\n");
    return 64;
}

int Build(const fs::path& srcDir, const fs::path& outBlob) {
    try {
        const std::vector<std::uint8_t> blob = CompileDesignDir(srcDir);
        // Written beside the target and renamed, so a failed build never leaves half a blob behind.
        fs::path tmp = outBlob;
        tmp += ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
            if (!out) throw DesignError(tmp.string(), "", std::nullopt, "", "cannot be written");
        }
        fs::rename(tmp, outBlob);
    } catch (const DesignError& e) {
        std::fprintf(stderr, "designc: error: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "designc: error: %s\n", e.what());
        return 1;
    }
    return 0;
}

int Dump(const fs::path& blobPath) {
    std::ifstream in(blobPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "designc: error: %s cannot be read\n", blobPath.string().c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const DesignJson dump = DumpDesignBlob(bytes);
    std::cout << dump.dump(1) << '\n';
    return dump["errors"].empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    return Usage();
}
