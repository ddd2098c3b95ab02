// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The error box and the guard every event handler runs in: no exception ever
// reaches Qt; each is shown and the program keeps running.
#include "widgets/ErrorSink.h"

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

// The real box, for windows given none and for code that no window reaches.
// Caption "Korvane Mission File Manager ", stop icon, one OK button; the text
// as it stands (a file name is never markup); modal for the whole program.
// Afterwards the window that was active before is active again. Details go
// into the box's scrollable details area, so a long list never makes the box
// taller than the screen.
TErrorSink& ErrorBox();

// The sink of the program's window (a TForm) that context is in: the window
// of context or, for an object that is no widget, of the nearest widget above
// it. Else the real box.
TErrorSink& ErrorSinkOf(const QObject* context);

// Shows message followed by a full stop.
void ShowErrorBox(TErrorSink& sink, const QString& message, const QString& details = {});
// what() as the message; an EDetailedError brings its details along.
void ShowException(TErrorSink& sink, const std::exception& error);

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

// Runs an event handler that is not a slot (a key or mouse event, the
// creation sequence); its errors end up in sink.
template <class F>
void Guarded(TErrorSink& sink, F&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(sink, error);
    } catch (...) {
        ShowErrorBox(sink, QStringLiteral("Unknown error"));
    }
}
// The same, shown where context's window shows its errors.
template <class F>
void Guarded(const QObject* context, F&& handler) noexcept
{
    Guarded(ErrorSinkOf(context), std::forward<F>(handler));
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
// The receiver's window is looked up at each call: a widget may move into
// its window after it was wired.
template <class Slot>
struct TGuardedSlot {
    const QObject* receiver;
    Slot slot;
    template <class... Args>
    requires std::is_invocable_v<const Slot&, Args...>
    void operator()(Args&&... args) const noexcept
    {
        Guarded(receiver, [&] { slot(std::forward<Args>(args)...); });
    }
};
} // namespace detail

// connect(sender, signal, receiver, slot) for every slot that handles what
// the player did: whatever the slot raises ends in the sink of receiver's
// window, never in Qt. The slot is a member function of receiver or a callable (receiver is
// then its context: the connection goes with it); like a plain connection,
// it takes as many of the signal's first arguments as it wants.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        using Bound = detail::TMemberSlot<Receiver, Slot>;
        return QObject::connect(sender, signal, receiver, detail::TGuardedSlot<Bound>{receiver, Bound{receiver, slot}});
    } else {
        return QObject::connect(sender, signal, receiver, detail::TGuardedSlot<Slot>{receiver, std::move(slot)});
    }
}

} // namespace kmfm::ui
