#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/ui/UiSettings.h"

// Text tests use the system's fonts and skip where they are not installed.
#define SKIP_WITHOUT_FONTS()                                                            \
    do {                                                                                \
        if (!std::filesystem::exists(engine::ui::UiSettings::kDefaultTextFontPath) ||   \
            !std::filesystem::exists(engine::ui::UiSettings::kDefaultFallbackFontPath)) \
            GTEST_SKIP() << "the Latin and Chinese font files are not installed";       \
    } while (false)
