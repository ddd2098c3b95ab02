#pragma once
// A window that waits for a dialog it opened is disabled as a whole, but it
// keeps its look: its controls show their normal colours and pictures, so the
// list, the details and the briefing stay readable. Only a control that was
// disabled on its own (or inside a part disabled on its own) looks disabled.
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace kmfm::ui {

// True when the widget takes no input only because its window waits: neither
// it nor a parent of it below the window was disabled on its own.
bool WaitsWithItsWindow(const QWidget* widget);

class TWaitingLook : public QObject {
public:
    // Watches this window; owned by it.
    explicit TWaitingLook(QWidget* window);

    // The window was disabled or enabled again.
    void EnabledChanged();

protected:
    // While the window waits, each control is checked as it paints: the
    // handlers may disable or enable one on its own meanwhile.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin();
    void End();
    void Fit(QWidget* widget);

    QWidget* window_;
    bool waiting_{false};
    QPalette windowPalette_{};
    // Controls given their disabled colours back, with the palette they had.
    std::vector<std::pair<QPointer<QWidget>, QPalette>> ownDisabled_{};
};

} // namespace kmfm::ui
