#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// The project's 32 named layers. Unnamed layers have the empty name.
class LayerMask {
public:
    static int IndexOf(const std::string& name);  // -1 for an unknown name
    static std::string NameOf(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static int MaskOf(std::initializer_list<std::string> names);
    static int MaskOf(const std::vector<std::string>& names);
    static constexpr int kAll = ~0;
};

}  // namespace engine
