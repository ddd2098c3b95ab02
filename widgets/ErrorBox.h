#pragma once
// The error box and the guard every event handler runs in: no exception ever
// reaches Qt; each is shown and the program keeps running.
#include <QString>

#include <exception>
#include <functional>

namespace kmfm::ui {

// The application title: the error box's caption (ends in a space).
inline constexpr const char* ApplicationTitle = "Korvane Mission File Manager ";

// Caption "Korvane Mission File Manager ", stop icon, one OK button; the text
// is message followed by a full stop; modal for the whole program. Afterwards
// the window that was active before is active again.
void ShowErrorBox(const QString& message);
void ShowException(const std::exception& error);

// Tests record the texts instead of showing a modal box; empty restores it.
void SetErrorBoxHookForTesting(std::function<void(const QString& text)> hook);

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

} // namespace kmfm::ui
