// shotcheck IMAGE.png REGIONS.json: checks a screenshot against expected colours, variety and shapes in
// regions, one line per region; exits 0 when all hold, 1 when one does not, 2 when it cannot check.
#include <cstdio>

#include "tools/shotcheck/ShotCheck.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shotcheck IMAGE.png REGIONS.json\n");
        return 2;
    }
    const engine::RgbaImage image = engine::PngFile::Read(argv[1]);
    if (image.Empty()) {
        std::fprintf(stderr, "shotcheck: %s is not a readable PNG\n", argv[1]);
        return 2;
    }
    std::vector<ShotRegion> regions;
    std::string problem;
    if (!ShotCheck::ReadRegions(argv[2], regions, problem)) {
        std::fprintf(stderr, "shotcheck: %s\n", problem.c_str());
        return 2;
    }
    int failed = 0;
    for (const ShotRegion& region : regions) {
        const ShotVerdict v = ShotCheck::Check(image, region);
        std::printf("shotcheck: %s %s: %s\n", v.passed ? "ok  " : "FAIL", v.name.c_str(), v.says.c_str());
        failed += v.passed ? 0 : 1;
    }
    return failed ? 1 : 0;
}
