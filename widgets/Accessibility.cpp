// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/Accessibility.h"

#include "widgets/TForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QVariant>

namespace kmfm::ui {

namespace {
constexpr const char* MainWindowProperty = "kmfmMainWindow";

QAccessibleInterface* FormInterface(const QString& /*className*/, QObject* object)
{
    // A plain frame only: labels and scroll areas are frames too.
    if (object->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget{static_cast<QFrame*>(object), QAccessible::Grouping};
    auto* form = qobject_cast<TForm*>(object);
    if (!form || !form->isWindow())
        return nullptr;
    const bool main = form->property(MainWindowProperty).toBool();
    return new QAccessibleWidget{form, main ? QAccessible::Window : QAccessible::Dialog};
}
} // namespace

void InstallWindowRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(FormInterface);
        return true;
    }();
    (void)installed;
}

void MarkMainWindow(QWidget* window)
{
    window->setProperty(MainWindowProperty, true);
}

} // namespace kmfm::ui
