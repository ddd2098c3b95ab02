#pragma once
// The error box and the guard every event handler runs in: no exception ever
// reaches Qt; each is shown and the program keeps running.
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace kmfm::ui {

// The application title: the error box's caption (ends in a space).
inline constexpr const char* ApplicationTitle = "Korvane Mission File Manager ";

// Caption "Korvane Mission File Manager ", stop icon, one OK button; the text
// is message followed by a full stop; modal for the whole program. Afterwards
// the window that was active before is active again. Non-empty details go
// into the box's scrollable details area, so a long list never makes the box
// taller than the screen.
void ShowErrorBox(const QString& message, const QString& details = {});
// what() as the message; an EDetailedError brings its details along.
void ShowException(const std::exception& error);

// An error with a short message for the box and a long text for its details
// area (UTF-8, like what()).
class EDetailedError : public std::runtime_error {
public:
    EDetailedError(const std::string& message, std::string details)
        : std::runtime_error{message}, details_{std::move(details)}
    {
    }
    const std::string& Details() const noexcept { return details_; }

private:
    std::string details_;
};

// Tests record the texts (without details) instead of showing a modal box;
// empty restores it.
void SetErrorBoxHookForTesting(std::function<void(const QString& text)> hook);

// Runs an event handler that is not a slot (a key or mouse event, the
// creation sequence); its errors end up in the error box.
template <class F>
void Guarded(F&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

namespace detail {
// A member function of a receiver as a callable.
template <class Receiver, class Method>
struct TMemberSlot {
    Receiver* receiver;
    Method method;
    template <class... Args>
    requires std::is_invocable_v<Method, Receiver*, Args...>
    void operator()(Args&&... args) const { std::invoke(method, receiver, std::forward<Args>(args)...); }
};

// Qt counts the arguments to pass by trying the signal's full list first,
// then shorter ones: the constraint makes each try answer for the slot.
template <class Slot>
struct TGuardedSlot {
    Slot slot;
    template <class... Args>
    requires std::is_invocable_v<const Slot&, Args...>
    void operator()(Args&&... args) const noexcept
    {
        Guarded([&] { slot(std::forward<Args>(args)...); });
    }
};
} // namespace detail

// connect(sender, signal, receiver, slot) for every slot that handles what
// the player did: whatever the slot raises ends in the error box, never in
// Qt. The slot is a member function of receiver or a callable (receiver is
// then its context: the connection goes with it); like a plain connection,
// it takes as many of the signal's first arguments as it wants.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        using Bound = detail::TMemberSlot<Receiver, Slot>;
        return QObject::connect(sender, signal, receiver, detail::TGuardedSlot<Bound>{Bound{receiver, slot}});
    } else {
        return QObject::connect(sender, signal, receiver, detail::TGuardedSlot<Slot>{std::move(slot)});
    }
}

} // namespace kmfm::ui
