// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/FileQuestions.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace kmfm::ui {

namespace {

constexpr int NameEditMinimumWidth = 320;

// Every way of accepting (OK, Enter, accept()) tries the name first.
class TRenameDialog final : public QDialog {
public:
    TRenameDialog(QWidget* parent, const TNameAttempt& attempt) : QDialog{parent}, attempt_{attempt} {}
    QLineEdit* Edit{};
    QLabel* Error{};

    void accept() override
    {
        if (Edit->text().trimmed().isEmpty())
            return;
        const std::optional<QString> refusal = attempt_(Edit->text());
        if (!refusal) {
            QDialog::accept();
            return;
        }
        Error->setText(*refusal);
        Error->show();
        // Room for the refusal's lines under the field.
        adjustSize();
        Edit->setFocus();
    }

private:
    const TNameAttempt& attempt_;
};

} // namespace

bool AskNewName(QWidget* parent, const QString& fileName, const QString& base, const QString& extension,
                const TNameAttempt& attempt)
{
    TRenameDialog dialog{parent, attempt};
    dialog.setObjectName(QString::fromLatin1(RenameDialogName));
    dialog.setWindowTitle(QStringLiteral("Rename"));
    dialog.setWindowModality(Qt::WindowModal);
    auto* layout = new QGridLayout{&dialog};
    auto* prompt = new QLabel{QStringLiteral("New name for \"%1\":").arg(fileName), &dialog};
    prompt->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit{base, &dialog};
    edit->setObjectName(QString::fromLatin1(NewNameEditName));
    edit->setMinimumWidth(NameEditMinimumWidth);
    prompt->setBuddy(edit);
    auto* suffix = new QLabel{extension, &dialog};
    suffix->setTextFormat(Qt::PlainText);
    // The refusal stands right under the name it is about; it may quote a
    // long name, so it wraps.
    auto* error = new QLabel{&dialog};
    error->setObjectName(QString::fromLatin1(RenameErrorName));
    error->setTextFormat(Qt::PlainText);
    error->setWordWrap(true);
    error->setMaximumWidth(NameEditMinimumWidth + 80);
    error->hide();
    auto* buttons = new QDialogButtonBox{QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog};
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const auto named = [edit, ok] { ok->setEnabled(!edit->text().trimmed().isEmpty()); };
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, named);
    named();
    layout->addWidget(prompt, 0, 0, 1, 2);
    layout->addWidget(edit, 1, 0);
    layout->addWidget(suffix, 1, 1);
    layout->addWidget(error, 2, 0, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 2);
    dialog.Edit = edit;
    dialog.Error = error;
    edit->selectAll();
    edit->setFocus();
    return dialog.exec() == QDialog::Accepted;
}

bool AskDeletePermanently(QWidget* parent, const QString& path)
{
    QMessageBox box{QMessageBox::Warning, QStringLiteral("Move to Trash"),
                    QStringLiteral("\"%1\" cannot be moved to the trash: no trash can take it.\n\n"
                                   "Delete it permanently? It cannot be restored afterwards.")
                        .arg(path),
                    QMessageBox::NoButton, parent};
    box.setObjectName(QString::fromLatin1(NoTrashBoxName));
    box.setWindowModality(Qt::WindowModal);
    box.setTextFormat(Qt::PlainText);
    QPushButton* remove = box.addButton(QStringLiteral("Delete Permanently"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QStringLiteral("Keep"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == remove;
}

} // namespace kmfm::ui
