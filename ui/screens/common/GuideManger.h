#pragma once

#include <string>

#include "foundation/events/SingletonBase.h"

namespace engine::ui {
class Widget;
}

// The tutorial service: points the overlay window at one control for a named step, until the
// player has pressed it once. Keeps no state of its own; the step flags live in the save.
class GuideManger : public SingletonBase<GuideManger> {
public:
    GuideManger() = default;

    // False when the step is done (an empty step name never is). Otherwise replaces any open
    // overlay by one following `target` and answers true; the overlay may still close at once when
    // the target turns out unusable.
    bool OpenGuide(engine::ui::Widget* target, const std::string& stepName);
    // The same for the object at a window path ("Window/child/@index/child"); false when the path
    // leads nowhere.
    bool OpenGuide(const std::string& targetPath, const std::string& stepName);
    void CloseGuide();
};
