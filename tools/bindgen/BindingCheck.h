#pragma once

#include <string>
#include <vector>

#include "tools/bindgen/BindingList.h"

// Verifies every binding against a fresh instance of its component from the packages added to
// the UI toolkit, making the same lookups the generated class makes.
class BindingCheck {
public:
    static void Check(const BindingList& list, std::vector<std::string>& errors);

    // The path of the ad icon loader inside a button field.
    static std::string AdIconPath(const BindingField& button) { return button.lookup + ".adLoader"; }
};
