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
    AddRange(out, KeyCode::Alpha0, KeyCode::Alpha9);
    AddRange(out, KeyCode::A, KeyCode::Z);
    AddRange(out, KeyCode::UpArrow, KeyCode::Menu);
    AddRange(out, KeyCode::Mouse0, KeyCode::Mouse6);
    AddRange(out, KeyCode::JoystickButton0, KeyCode::JoystickButton19);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const std::vector<int>& AllKeyCodes() {
    static const std::vector<int> codes = BuildCodes();
    return codes;
}

bool IsKeyCode(int code) {
    const auto& codes = AllKeyCodes();
    return std::binary_search(codes.begin(), codes.end(), code);
}

}  // namespace engine
