// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/USimulator.h"

#include "app/SimulatorChoice.h"
#include "widgets/ErrorBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kmfm::ui {

namespace {

QString Text(const std::string& bytes)
{
    return QString::fromUtf8(QByteArray::fromStdString(bytes));
}

QString LauncherCaption(const std::string& launcher)
{
    static const std::pair<const char*, const char*> Captions[] = {
        {platform::LauncherDesktop, "Desktop"},
        {platform::LauncherWine, "Wine"},
        {platform::LauncherLutris, "Lutris"},
        {platform::LauncherBottles, "Bottles"},
        {platform::LauncherBottlesFlatpak, "Bottles (Flatpak)"},
        {platform::LauncherSteam, "Steam (Proton)"},
        {platform::LauncherFlatpakWine, "Wine (Flatpak)"},
    };
    for (const auto& [name, caption] : Captions)
        if (launcher == name)
            return QString::fromLatin1(caption);
    return Text(launcher);
}

QTableWidget* MakeTable(QWidget* parent, const char* name)
{
    auto* table = new QTableWidget{0, 4, parent};
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Launcher"), QStringLiteral("Prefix"), QStringLiteral("Program"), QStringLiteral("Chosen")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // The prefix takes what the other columns leave, elided in the middle
    // (its whole path in the tooltip).
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setTextElideMode(Qt::ElideMiddle);
    table->setWordWrap(false);
    return table;
}

// Where the registered program is on disk, or that it is not there.
QString ProgramText(const platform::TInstallation& inst)
{
    QString text = Text(inst.Program);
    if (inst.Launcher != platform::LauncherDesktop && !inst.Program.empty() && inst.ProgramOnDisk.empty())
        text += QStringLiteral(" (missing)");
    return text;
}

} // namespace

TfrmSimulator::TfrmSimulator(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmSimulator"));
    setWindowTitle(QString::fromLatin1(SimulatorWindowCaption));
    auto* layout = new QVBoxLayout{this};
    auto* intro = new QLabel{QStringLiteral("The simulator Start opens missions and recordings with:"), this};
    layout->addWidget(intro);
    tblSimulators = MakeTable(this, "tblSimulators");
    tblSimulators->setAccessibleName(QStringLiteral("Simulator installations"));
    layout->addWidget(tblSimulators, 3);
    lblCameWithFiles = new QLabel{QStringLiteral("Came with the files (never started unless you choose one):"), this};
    lblCameWithFiles->setObjectName(QStringLiteral("lblCameWithFiles"));
    layout->addWidget(lblCameWithFiles);
    tblCameWithFiles = MakeTable(this, "tblCameWithFiles");
    tblCameWithFiles->setAccessibleName(QStringLiteral("Prefixes that came with the files"));
    layout->addWidget(tblCameWithFiles, 1);
    lblNothingFound = new QLabel{this};
    lblNothingFound->setObjectName(QStringLiteral("lblNothingFound"));
    lblNothingFound->setWordWrap(true);
    lblNothingFound->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblNothingFound);
    lblChosen = new QLabel{this};
    lblChosen->setObjectName(QStringLiteral("lblChosen"));
    lblChosen->setWordWrap(true);
    layout->addWidget(lblChosen);
    auto* buttons = new QHBoxLayout;
    btnUse = new QPushButton{QStringLiteral("&Use for Start"), this};
    btnUse->setObjectName(QStringLiteral("btnUse"));
    btnNoChoice = new QPushButton{QStringLiteral("&No Choice"), this};
    btnNoChoice->setObjectName(QStringLiteral("btnNoChoice"));
    btnNoChoice->setToolTip(QStringLiteral("Forget the choice: Start finds the simulator by itself"));
    btnClose = new QPushButton{QStringLiteral("Close"), this};
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnUse);
    buttons->addWidget(btnNoChoice);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    resize(720, 380);

    ConnectGuarded(btnUse, &QPushButton::clicked, this, [this] {
        if (const platform::TInstallation* inst = Selected())
            Choose(inst->Id);
    });
    ConnectGuarded(btnNoChoice, &QPushButton::clicked, this, [this] { Choose({}); });
    ConnectGuarded(btnClose, &QPushButton::clicked, this, [this] { close(); });
    for (QTableWidget* table : {tblSimulators, tblCameWithFiles}) {
        ConnectGuarded(table, &QTableWidget::cellActivated, this, [this, table](int, int) {
            (table == tblSimulators ? tblCameWithFiles : tblSimulators)->clearSelection();
            if (const platform::TInstallation* inst = Selected())
                Choose(inst->Id);
        });
        // One selection across both lists.
        connect(table, &QTableWidget::itemSelectionChanged, this, [this, table] {
            if (!table->selectedItems().isEmpty()) {
                QTableWidget* other = table == tblSimulators ? tblCameWithFiles : tblSimulators;
                const QSignalBlocker quiet{other};
                other->clearSelection();
            }
            btnUse->setEnabled(Selected() != nullptr);
        });
    }
}

void TfrmSimulator::Reload(const std::string& missionFolder)
{
    const platform::TSearchPlaces places = platform::SearchPlacesFromEnvironment(missionFolder);
    found_ = platform::FindInstallations(places);
    chosen_ = ReadChosenSimulator(SimulatorChoiceFileName());
    for (QTableWidget* table : {tblSimulators, tblCameWithFiles})
        table->setRowCount(0);
    for (std::size_t i = 0; i < found_.size(); ++i) {
        const platform::TInstallation& inst = found_[i];
        QTableWidget* table = inst.CameWithFiles ? tblCameWithFiles : tblSimulators;
        const int row = table->rowCount();
        table->insertRow(row);
        const QString cells[] = {LauncherCaption(inst.Launcher) +
                                     (inst.CameWithFiles ? QStringLiteral(" (came with the files)") : QString{}),
                                 inst.Prefix ? Text(*inst.Prefix) : QString{}, ProgramText(inst), QString{}};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem{cells[column]};
            item->setData(Qt::UserRole, static_cast<int>(i));
            item->setToolTip(column == 1 ? cells[1] : Text(inst.Id));
            table->setItem(row, column, item);
        }
    }
    const bool none = found_.empty();
    tblSimulators->setVisible(!none);
    const bool cameWithFiles = tblCameWithFiles->rowCount() > 0;
    tblCameWithFiles->setVisible(cameWithFiles);
    lblCameWithFiles->setVisible(cameWithFiles);
    lblNothingFound->setVisible(none);
    if (none) {
        QString looked;
        for (const std::string& place : platform::SearchedPlaces(places))
            looked += QStringLiteral("\n  ") + Text(place);
        lblNothingFound->setText(
            QStringLiteral("No simulator was found. Looked in:%1\n\nTo register it, install the simulator in Wine "
                           "(~/.wine, or the prefix of Lutris, Bottles or Steam), so that its installer registers "
                           "it for .mis files; or set it as the program for .mis files in your desktop's settings; "
                           "or start this program with WINEPREFIX set to the prefix it is installed in.")
                .arg(looked));
    }
    ShowChosen();
}

void TfrmSimulator::Choose(const std::string& id)
{
    WriteChosenSimulator(SimulatorChoiceFileName(), id);
    chosen_ = id;
    ShowChosen();
    emit Chosen(Text(id));
}

void TfrmSimulator::ShowChosen()
{
    bool listed = false;
    for (QTableWidget* table : {tblSimulators, tblCameWithFiles})
        for (int row = 0; row < table->rowCount(); ++row) {
            const auto i = static_cast<std::size_t>(table->item(row, 0)->data(Qt::UserRole).toInt());
            const bool chosen = found_[i].Id == chosen_;
            listed = listed || chosen;
            table->item(row, 3)->setText(chosen ? QStringLiteral("chosen") : QString{});
        }
    if (chosen_.empty())
        lblChosen->setText(QStringLiteral("Nothing is chosen: Start uses WINEPREFIX when it is set, then the "
                                          "desktop's program, then the simulator of ~/.wine."));
    else if (listed)
        lblChosen->setText(
            QStringLiteral("Start uses the chosen one (%1), unless WINEPREFIX is set.").arg(Text(chosen_)));
    else
        lblChosen->setText(
            QStringLiteral("The chosen simulator (%1) is not found any more: choose another.").arg(Text(chosen_)));
    btnNoChoice->setEnabled(!chosen_.empty());
    btnUse->setEnabled(Selected() != nullptr);
}

const platform::TInstallation* TfrmSimulator::Selected() const
{
    for (QTableWidget* table : {tblSimulators, tblCameWithFiles}) {
        const auto items = table->selectedItems();
        if (!items.isEmpty())
            return &found_[static_cast<std::size_t>(items.front()->data(Qt::UserRole).toInt())];
    }
    return nullptr;
}

} // namespace kmfm::ui
