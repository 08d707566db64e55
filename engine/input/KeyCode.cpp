/*
 * Builds the sorted list of key codes once, on first use, and answers membership from it by binary
 * search. The enum names only the ends of its digit, letter and function key runs, so the ranges
 * fill in the codes between.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>

namespace engine {
namespace {

void AddRange(std::vector<int>& out, KeyCode first, KeyCode last) {
    for (int c = static_cast<int>(first); c <= static_cast<int>(last); ++c) out.push_back(c);
}

std::vector<int> BuildCodes() {
    std::vector<int> out;
    for (KeyCode k : {KeyCode::Backspace, KeyCode::Tab, KeyCode::Return, KeyCode::Escape, KeyCode::Space,
                      KeyCode::Delete})
        out.push_back(static_cast<int>(k));
    AddRange(out, KeyCode::Digit0, KeyCode::Digit9);
    AddRange(out, KeyCode::A, KeyCode::Z);
    AddRange(out, KeyCode::Up, KeyCode::Menu);
    // Binary search needs ascending order, and Delete (127) went in before the digits (48 to 57).
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const std::vector<int>& AllKeys() {
    static const std::vector<int> codes = BuildCodes();
    return codes;
}

bool IsKey(int code) {
    const auto& codes = AllKeys();
    return std::binary_search(codes.begin(), codes.end(), code);
}

}  // namespace engine
