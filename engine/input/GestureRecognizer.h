#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace engine {

// The fingers a recogniser sees in one frame.
struct FingerFrame {
    std::vector<Touch> fingers;  // ended and cancelled fingers are still listed in their last frame
    float now = 0;               // real time
    float deltaTime = 0;         // real seconds since the last frame

    int DownCount() const;  // fingers not ended or cancelled
    const Touch* Find(int fingerId) const;
};

// Base of the gesture recognisers. While enabled, a recogniser gets every frame's fingers from
// the input system. By default it keeps its root object across scene loads, so a recogniser
// copied once at start-up goes on working in every scene.
class GestureRecognizer : public Component {
public:
    bool GetKeepAcrossScenes() const { return keepAcrossScenes; }
    void SetKeepAcrossScenes(bool value) { keepAcrossScenes = value; }
    // Forgets a gesture in progress without reporting its end.
    virtual void Reset() = 0;

    void ReadFields(const FieldReader& fields) override;

protected:
    void Wake() override;
    void OnActivated() override;
    void OnDeactivated() override;
    virtual void Process(const FingerFrame& frame) = 0;

private:
    friend class InputSystem;
    bool keepAcrossScenes = true;
};

// A recogniser that reports gestures of type G to its subscribers, in subscription order.
template <class G>
class GestureRecognizerOf : public GestureRecognizer {
public:
    using Handler = std::function<void(const G&)>;

    // Answers an id for Unsubscribe.
    int Subscribe(Handler handler) {
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
    }
    // The last gesture reported.
    const G& Last() const { return last; }

protected:
    void Raise(const G& gesture) {
        last = gesture;
        Handle<Component> self(this);
        // Handlers may subscribe, unsubscribe or destroy this recogniser.
        const auto now = handlers;
        for (const auto& [id, handler] : now) {
            if (!self) return;
            if (handler) handler(gesture);
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
    G last;
};

}  // namespace engine
