#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"

// Which operation a handler calls on which owner: two handlers are the same when both match, so a
// listener unregisters by building its handler again.
struct HandlerKey {
    const void* owner = nullptr;
    std::type_index type = typeid(void);    // the member-pointer, function or closure type
    std::array<unsigned char, 16> bytes{};  // the member or function pointer itself; zero for closures

    bool operator==(const HandlerKey&) const = default;
};

template <class P>
struct MemberClass;
template <class M, class C>
struct MemberClass<M C::*> {
    using type = C;
};

// A member function of O (or of a base of O) callable with Args.
template <class P, class O, class... Args>
concept MemberOperation = std::is_member_function_pointer_v<P> &&
    std::is_base_of_v<typename MemberClass<P>::type, O> && std::is_invocable_v<P, O*, Args...>;
// A lambda or other function object callable with Args.
template <class F, class... Args>
concept ClosureOperation = std::is_class_v<std::decay_t<F>> &&
    std::is_invocable_v<std::add_lvalue_reference_t<std::decay_t<F>>, Args...>;
// An owner that can tell whether it is still alive (engine objects do).
template <class O>
concept HasLife = requires(O* owner) {
    { owner->Life() } -> std::convertible_to<std::shared_ptr<engine::ObjectLife>>;
};
// A pointer to a free or static function callable with Args.
template <class F, class... Args>
concept FunctionOperation =
    std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>> && std::is_invocable_v<F, Args...>;

// A handler bound to an owner (a member operation, or a closure that the owner registers) or a free
// function. When the owner has a liveness record (engine objects, or any class with a Life() like
// theirs), the handler goes quiet once the owner is destroyed instead of calling into freed memory.
template <class... Args>
class EventHandler {
public:
    EventHandler() = default;

    // A member operation: EventHandler(this, &MainWindow::OnCoinChange).
    template <class O, MemberOperation<O, Args...> P>
    EventHandler(O* owner, P method) {
        static_assert(sizeof(method) <= sizeof(HandlerKey::bytes));
        SetOwner(owner);
        key.type = typeid(method);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        typename MemberClass<P>::type* target = owner;
        call = std::make_shared<const std::function<void(Args...)>>(
            [target, method](Args... args) { (target->*method)(args...); });
    }

    // A closure registered by `owner`. Its identity is the owner and the closure's own code (the
    // lambda expression): captured values take no part, so one lambda expression per operation.
    template <class O, ClosureOperation<Args...> F>
    EventHandler(O* owner, F&& closure) {
        SetOwner(owner);
        key.type = typeid(std::decay_t<F>);
        call = std::make_shared<const std::function<void(Args...)>>(std::forward<F>(closure));
    }

    // A free (static) function.
    template <FunctionOperation<Args...> F>
    EventHandler(F function) {
        static_assert(sizeof(function) <= sizeof(HandlerKey::bytes));
        key.type = typeid(function);
        std::memcpy(key.bytes.data(), &function, sizeof(function));
        call = std::make_shared<const std::function<void(Args...)>>(
            [function](Args... args) { function(args...); });
    }

    // Calls the operation; nothing for an empty handler or one whose owner is gone.
    void operator()(Args... args) const {
        if (call && IsLive()) (*call)(args...);
    }
    explicit operator bool() const { return call != nullptr; }
    // False once an owner with a liveness record is destroyed; such a handler is never called again.
    bool IsLive() const { return !life || life->alive; }
    const HandlerKey& Key() const { return key; }

    // Same operation on the same owner. An object that reuses a dead owner's address is another owner.
    bool operator==(const EventHandler& other) const { return key == other.key && life == other.life; }

private:
    template <class O>
    void SetOwner(O* owner) {
        if constexpr (std::is_polymorphic_v<O>)
            key.owner = owner ? dynamic_cast<const void*>(owner)
                              : nullptr;  // the whole object, whatever base it came as
        else
            key.owner = owner;
        if constexpr (HasLife<O>)
            if (owner) life = owner->Life();
    }

    HandlerKey key;
    std::shared_ptr<engine::ObjectLife> life;  // set when the owner has a liveness record
    std::shared_ptr<const std::function<void(Args...)>> call;
};

// A handler of an event with its id and its argument (which may be empty).
using EventAction = EventHandler<int, const std::any&>;
// A handler of an event that takes nothing.
using EventNoParaAction = EventHandler<>;
