#pragma once

#include <QString>

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

// Why an operation failed, in words fit to show the user, and the number a caller may tell one
// failure from another by (0: none), as a dialog's Cancel reported as an error is told from the
// dialog failing.
struct Failure
{
    QString reason;
    int number = 0;
};

// The value of an operation that worked, or the reason it did not (std::expected is C++23, and
// the fuzzers' clang 14 has none).
template<typename T>
class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {}
    Result(Failure failure)
        : m_state(std::in_place_index<1>, std::move(failure))
    {}
    // As a pointer to a class converts to one to its base.
    template<typename U>
    requires(!std::is_same_v<U, T> && std::is_constructible_v<T, U &&>) Result(Result<U> &&other)
        : Result(other ? Result(T(std::move(other).value())) : Result(other.failure()))
    {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T &value() &
    {
        assert(hasValue());
        return std::get<0>(m_state);
    }
    const T &value() const &
    {
        assert(hasValue());
        return std::get<0>(m_state);
    }
    T &&value() &&
    {
        assert(hasValue());
        return std::get<0>(std::move(m_state));
    }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

    // Empty when the operation worked, so it can be put in a message unconditionally.
    QString error() const { return hasValue() ? QString() : std::get<1>(m_state).reason; }
    int errorNumber() const { return hasValue() ? 0 : std::get<1>(m_state).number; }
    // To pass the failure on as another operation's, its number kept.
    Failure failure() const
    {
        assert(!hasValue());
        return std::get<1>(m_state);
    }

private:
    std::variant<T, Failure> m_state;
};

template<>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure)
        : m_failed(true)
        , m_failure(std::move(failure))
    {}

    bool hasValue() const { return !m_failed; }
    explicit operator bool() const { return hasValue(); }

    QString error() const { return m_failure.reason; }
    int errorNumber() const { return m_failure.number; }
    Failure failure() const
    {
        assert(!hasValue());
        return m_failure;
    }

private:
    bool m_failed = false;
    Failure m_failure;
};

} // namespace base
