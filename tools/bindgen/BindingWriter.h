#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/bindgen/BindingList.h"

// Writes the C++ of the binding classes: one header and source per binding, and the registry
// of all of them (BindingRegistry).
class BindingWriter {
public:
    // (file name, text) pairs; `source` names the binding list in the generated banner.
    static std::vector<std::pair<std::string, std::string>> Write(const BindingList& list,
                                                                  const std::string& source);
};
