#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// The project's 32 named layers. Unnamed layers have the empty name.
class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 for an unknown name
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static int GetMask(std::initializer_list<std::string> names);
    static int GetMask(const std::vector<std::string>& names);
    static constexpr int Everything = ~0;
};

}  // namespace engine
