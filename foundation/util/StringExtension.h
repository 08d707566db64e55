#pragma once

#include <string>

// String helpers of the game.
class StringExtension {
public:
    // The lower-case form when the text holds a capital A to Z; otherwise the text unchanged. Other
    // letters of such a text are lowered by the platform's Unicode rules where it has them.
    static std::string toLower(const std::string& str);
};
