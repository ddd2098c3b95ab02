#include "tests/support/ErrorBoxProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace kmfm::test {

void InspectAndClose(TSeenBox& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.details = box->detailedText();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        for (QAbstractButton* button : box->buttons())
            seen.okButtons += box->buttonRole(button) == QMessageBox::AcceptRole;
        seen.modality = box->windowModality();
        seen.transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        seen.frame = box->frameGeometry();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        seen.ok = QRect{ok->mapToGlobal(QPoint{0, 0}), ok->size()};
        seen.screen = box->screen()->availableGeometry();
        // The details toggle is the only button besides OK.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                button->click();
        QApplication::processEvents();
        seen.frameWithDetails = box->frameGeometry();
        // Takes the focus as a window manager would give it.
        QApplication::setActiveWindow(box);
        ok->click();
    });
}

} // namespace kmfm::test
