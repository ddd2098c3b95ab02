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
}

std::optional<QString> AskNewName(QWidget* parent, const QString& fileName, const QString& base,
                                  const QString& extension)
{
    QDialog dialog{parent};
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
    auto* buttons = new QDialogButtonBox{QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog};
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(prompt, 0, 0, 1, 2);
    layout->addWidget(edit, 1, 0);
    layout->addWidget(suffix, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    edit->selectAll();
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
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
