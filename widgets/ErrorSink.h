// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Where a window's errors go, apart from the box that shows them: a window
// carries its sink, and the guards of its handlers find it there.
class QString;

namespace kmfm::ui {

// Where a handler's errors are shown: the real box, or what a test or a
// benchmark puts in its place. Each of the program's windows carries one
// (TForm::SetErrorSink), and its handlers' guards find it there.
class TErrorSink {
public:
    virtual ~TErrorSink() = default;
    // text is what the player reads (the message with its full stop);
    // details, possibly empty, go into the box's details area.
    virtual void Show(const QString& text, const QString& details) = 0;
};

// A window that carries a sink of its own (TForm): the guards ask it first.
class TErrorSinkCarrier {
public:
    virtual ~TErrorSinkCarrier() = default;
    // Null when the window was given none.
    virtual TErrorSink* CarriedErrorSink() const noexcept = 0;
};

} // namespace kmfm::ui
