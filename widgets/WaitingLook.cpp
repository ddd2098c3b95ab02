/*
 * Swaps palettes so that a disabled window is drawn in its inactive colours, while controls
 * disabled on their own keep the usual disabled ones. EnabledChanged starts and ends this; in
 * between, an event filter on the window's descendants runs Fit ahead of their painting.
 * windowPalette_ supplies both sets of colours, and ownDisabled_ holds the control palettes to put
 * back.
 */
#include "widgets/WaitingLook.h"

#include <QEvent>

#include <algorithm>

namespace kmfm::ui {

namespace {
void ForEachRole(auto&& action)
{
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        // NoRole lies inside the counted range but stands for no colour.
        if (role != QPalette::NoRole)
            action(role);
    }
}
} // namespace

bool WaitsWithItsWindow(const QWidget* widget)
{
    if (!widget || widget->isEnabled())
        return false;
    // Qt sets WA_ForceDisabled on the widget that was itself disabled, not on the children that
    // follow it, hence the walk upwards. A label in a group box disabled on its own gives false
    // through the box.
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return false;
    }
    return true;
}

TWaitingLook::TWaitingLook(QWidget* window) : QObject{window}, window_{window} {}

void TWaitingLook::EnabledChanged()
{
    // waiting_ keeps a repeated call from saving the already changed palette as the window's own.
    if (!window_->isEnabled() && !waiting_)
        Begin();
    else if (window_->isEnabled() && waiting_)
        End();
}

void TWaitingLook::Begin()
{
    waiting_ = true;
    // Disabled colours are the inactive ones for the whole window: a waiting
    // window looks like any window that is not the active one.
    windowPalette_ = window_->palette();
    QPalette waiting = windowPalette_;
    ForEachRole([&](QPalette::ColorRole role) {
        waiting.setBrush(QPalette::Disabled, role, windowPalette_.brush(QPalette::Inactive, role));
    });
    window_->setPalette(waiting);
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        widget->installEventFilter(this);
        Fit(widget);
    }
}

void TWaitingLook::End()
{
    waiting_ = false;
    for (auto it = ownDisabled_.rbegin(); it != ownDisabled_.rend(); ++it) {
        // Null once the control has been destroyed during the wait.
        if (it->first)
            it->first->setPalette(it->second);
    }
    ownDisabled_.clear();
    for (QWidget* widget : window_->findChildren<QWidget*>())
        widget->removeEventFilter(this);
    window_->setPalette(windowPalette_);
}

void TWaitingLook::Fit(QWidget* widget)
{
    // The outermost control disabled on its own gets the usual disabled
    // colours; what lies inside it inherits them.
    const bool ownRoot = widget->testAttribute(Qt::WA_ForceDisabled) && widget->parentWidget() &&
                         (widget->parentWidget() == window_ || WaitsWithItsWindow(widget->parentWidget()));
    const auto known = std::find_if(ownDisabled_.begin(), ownDisabled_.end(),
                                    [widget](const auto& entry) { return entry.first == widget; });
    // A control already listed is left alone: fitting it again would save the changed palette over
    // the original.
    if (ownRoot && known == ownDisabled_.end()) {
        const QPalette saved = widget->palette();
        QPalette own = saved;
        const QPalette& parent = widget->parentWidget()->palette();
        // A brush equal to the parent's counts as inherited.
        ForEachRole([&](QPalette::ColorRole role) {
            // A colour the control set for itself stays.
            if (own.brush(QPalette::Disabled, role) == parent.brush(QPalette::Disabled, role))
                own.setBrush(QPalette::Disabled, role, windowPalette_.brush(QPalette::Disabled, role));
        });
        ownDisabled_.emplace_back(widget, saved);
        widget->setPalette(own);
    } else if (!ownRoot && known != ownDisabled_.end()) {
        // Copied first, since erase destroys the entry that holds it.
        const QPalette saved = known->second;
        ownDisabled_.erase(known);
        widget->setPalette(saved);
    }
}

bool TWaitingLook::eventFilter(QObject* watched, QEvent* event)
{
    if (waiting_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
        // Outermost first: a control's colours come from the parts around it.
        std::vector<QWidget*> chain;
        for (auto* w = static_cast<QWidget*>(watched); w && w != window_; w = w->parentWidget())
            chain.push_back(w);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            Fit(*it);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kmfm::ui
