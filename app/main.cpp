// The game executable: boots the engine headless on the built content and runs frames.
#include <optional>
#include <utility>

#include "app/GameOptions.h"
#include "app/GameRun.h"

int main(int argc, char** argv) {
    GameOptions options;
    if (const std::optional<int> code = ParseGameOptions(argc, argv, options)) return *code;
    return GameRun(std::move(options)).Run();
}
