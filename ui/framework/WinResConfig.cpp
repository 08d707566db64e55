/*
 * Finds a window's resource row by its class name, comparing exactly and in list order. The table
 * is expanded from GAME_WINDOW_CLASSES, so a new row there is found without a change here.
 */
#include "ui/framework/WinResConfig.h"

#include <array>

const PackageComNamePair* WinResConfig::Find(std::string_view className) {
#define GAME_WINDOW_RES_PTR(cls, pkg, topJudge, topJudge2, sceneOpr) &WinResConfig::cls,
    static constexpr std::array rows{GAME_WINDOW_CLASSES(GAME_WINDOW_RES_PTR)};
#undef GAME_WINDOW_RES_PTR
    for (const PackageComNamePair* row : rows)
        if (row->name == className) return row;
    return nullptr;
}
