#pragma once
// The error box and the guard every event handler runs in: no exception ever
// reaches Qt; each is shown and the program keeps running.
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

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
