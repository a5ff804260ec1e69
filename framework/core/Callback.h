#pragma once
// A callback that names an operation and the object it is called on, so two callbacks can be
// compared (std::function cannot), and the ordered callback list that change notifications use.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace bp {

namespace detail {

// One writable byte per operation: its address identifies the operation. Writable data is never
// merged by a linker or optimiser, unlike identical function bodies.
template <auto Operation> struct CallbackOp { static inline char Tag = 0; };

template <class M> struct MemberTraits;
template <class C, class R, bool NE, class... A> struct MemberTraits<R (C::*)(A...) noexcept(NE)> {
    using Class = C;
    static constexpr std::size_t Arity = sizeof...(A);
};
template <class C, class R, bool NE, class... A> struct MemberTraits<R (C::*)(A...) const noexcept(NE)> {
    using Class = const C;
    static constexpr std::size_t Arity = sizeof...(A);
};

} // namespace detail

template <class... Args> class Callback {
public:
    using Invoker = void (*)(void* target, Args... args);

    Callback() = default;
    // `operation` identifies what `invoke` does with `target`; equal pairs are equal callbacks.
    Callback(void* target, const void* operation, Invoker invoke)
        : m_target(target), m_operation(operation), m_invoke(invoke) {}

    // The member function `Method` called on `target`.
    template <auto Method, class C> static Callback Bind(C* target) {
        using Class = typename detail::MemberTraits<decltype(Method)>::Class;
        static_assert(std::is_convertible_v<C*, Class*>, "the method belongs to another class");
        Class* object = target;
        return Callback(const_cast<std::remove_const_t<Class>*>(object), &detail::CallbackOp<Method>::Tag,
                        [](void* t, Args... args) { (static_cast<Class*>(t)->*Method)(args...); });
    }

    // A free function or a static member function.
    template <auto Function> static Callback Of() {
        return Callback(nullptr, &detail::CallbackOp<Function>::Tag,
                        [](void*, Args... args) { Function(args...); });
    }

    explicit operator bool() const { return m_invoke != nullptr; }
    const void* Target() const { return m_target; }

    void operator()(Args... args) const { m_invoke(m_target, args...); }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a.m_target == b.m_target && a.m_operation == b.m_operation;
    }

private:
    void* m_target = nullptr;
    const void* m_operation = nullptr;
    Invoker m_invoke = nullptr;
};

// Subscribing appends (the same callback may be subscribed more than once and is then called once
// per subscription); unsubscribing removes the last-subscribed equal callback.
template <class... Args> class CallbackList {
public:
    using Entry = Callback<Args...>;

    void Subscribe(const Entry& callback) { m_callbacks.push_back(callback); }
    template <auto Method, class C> void Subscribe(C* target) {
        Subscribe(Entry::template Bind<Method>(target));
    }

    void Unsubscribe(const Entry& callback) {
        auto last = std::find(m_callbacks.rbegin(), m_callbacks.rend(), callback);
        if (last != m_callbacks.rend()) m_callbacks.erase(std::next(last).base());
    }
    template <auto Method, class C> void Unsubscribe(C* target) {
        Unsubscribe(Entry::template Bind<Method>(target));
    }

    bool Empty() const { return m_callbacks.empty(); }
    std::size_t Count() const { return m_callbacks.size(); }

    // Calls the callbacks subscribed when the call began, in subscription order; a callback that
    // subscribes or unsubscribes during the call changes the next call only. Failures propagate.
    void Invoke(Args... args) const {
        if (m_callbacks.empty()) return;
        const std::vector<Entry> snapshot = m_callbacks;
        for (const Entry& callback : snapshot)
            callback(args...);
    }

private:
    std::vector<Entry> m_callbacks;
};

} // namespace bp
