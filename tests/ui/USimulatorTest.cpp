// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The Simulator window on a machine with the simulator installed through
// several launchers (tests/support/SimulatorMachine): every installation is
// listed with its launcher, prefix and program, the one that came with the
// files apart and marked; choosing one writes simulator.ini at once, before
// any close or Exit. Its picture is saved for the documentation.
#include "ui/USimulator.h"
#include "app/Settings.h"
#include "app/SimulatorChoice.h"
#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"
#include "tests/support/SimulatorMachine.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

QStringList Column(const QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

class USimulatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_.Root() + "/app");
        platform::SetProgramPathForTesting(m_.Root() + "/app/kmfm");
    }
    void TearDown() override { platform::SetProgramPathForTesting(""); }

    TSimMachine m_;
    TEnvVar home_{"HOME", m_.Home()};
    TEnvVar winePrefix_{"WINEPREFIX", nullptr};
    TEnvVar dataHome_{"XDG_DATA_HOME", m_.DataHome()};
    TEnvVar configHome_{"XDG_CONFIG_HOME", m_.ConfigHome()};
    TEnvVar dataDirs_{"XDG_DATA_DIRS", m_.Root() + "/usr/share"};
    TEnvVar path_{"PATH", m_.BinDir()};
};

TEST_F(USimulatorTest, ListsEveryInstallationAndWritesTheChoiceAtOnce)
{
    const std::string own = m_.MakePrefix(m_.Home() + "/.wine");
    const std::string game = m_.MakePrefix(m_.Home() + "/Games/korvane");
    m_.WriteLutrisGame("korvane-1", game, "lutris-7.2");
    const std::string bottle = m_.MakeBottle(m_.DataHome() + "/bottles/bottles", "Korvane");
    const std::string flatpakBottle =
        m_.MakeBottle(m_.Home() + "/.var/app/com.usebottles.bottles/data/bottles/bottles", "Korvane Flatpak");
    const std::string library = m_.DataHome() + "/Steam";
    m_.Write(library.substr(m_.Root().size() + 1) + "/steamapps/libraryfolders.vdf",
             "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                 "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"1250\"\t\t\"0\"\n\t\t}\n\t}\n}\n");
    const std::string proton = m_.MakePrefix(library + "/steamapps/compatdata/1250/pfx");
    const std::string flatpakWine = m_.MakePrefix(m_.Home() + "/.var/app/org.winehq.Wine/data/wine");
    const std::string missions = m_.Home() + "/Missions";
    const std::string packed = m_.MakePrefix(missions + "/pack/prefix");

    // The settings file beside the choice keeps its rule: only Exit writes it.
    const std::string settings = SettingsFileName();
    const std::string settingsBytes = "[Mission]\r\nDirectory=" + missions + "/\r\n";
    m_.Write(settings.substr(m_.Root().size() + 1), settingsBytes);

    ui::TfrmSimulator window;
    window.Reload(missions + "/");
    EXPECT_EQ(Column(window.tblSimulators, 0),
              (QStringList{"Wine", "Lutris", "Bottles", "Bottles (Flatpak)", "Steam (Proton)", "Wine (Flatpak)"}));
    QStringList prefixes;
    for (const std::string& p : {own, game, bottle, flatpakBottle, proton, flatpakWine})
        prefixes << QString::fromStdString(p);
    EXPECT_EQ(Column(window.tblSimulators, 1), prefixes);
    EXPECT_EQ(Column(window.tblSimulators, 2),
              QStringList(6, QStringLiteral("C:\\Program Files\\Korvane\\korvane.exe")));
    ASSERT_TRUE(window.tblCameWithFiles->isVisibleTo(&window));
    EXPECT_EQ(Column(window.tblCameWithFiles, 0), QStringList{"Wine (came with the files)"});
    EXPECT_EQ(Column(window.tblCameWithFiles, 1), QStringList{QString::fromStdString(packed)});
    EXPECT_FALSE(window.lblNothingFound->isVisibleTo(&window));
    EXPECT_FALSE(window.btnUse->isEnabled()) << "nothing selected";

    // Choosing writes the file at once; the window marks the choice.
    window.tblSimulators->selectRow(1);
    ASSERT_TRUE(window.btnUse->isEnabled());
    QTest::mouseClick(window.btnUse, Qt::LeftButton);
    EXPECT_EQ(ReadChosenSimulator(SimulatorChoiceFileName()), "lutris:korvane-1");
    EXPECT_EQ(Column(window.tblSimulators, 3), (QStringList{"", "chosen", "", "", "", ""}));

    // One that came with the files is chosen only by the player, like any other.
    window.tblCameWithFiles->selectRow(0);
    EXPECT_TRUE(window.tblSimulators->selectedItems().isEmpty()) << "one selection across both lists";
    QTest::mouseClick(window.btnUse, Qt::LeftButton);
    EXPECT_EQ(ReadChosenSimulator(SimulatorChoiceFileName()), "wine:" + packed);

    // Its picture, for the documentation.
    window.resize(760, 520);
    window.show();
    QTest::qWait(20);
    const QString dir = QStringLiteral(KMFM_SCREENSHOT_DIR);
    QDir{}.mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/simulator-window.png")));

    QTest::mouseClick(window.btnNoChoice, Qt::LeftButton);
    EXPECT_EQ(ReadChosenSimulator(SimulatorChoiceFileName()), "");
    window.close();
    EXPECT_EQ(FileBytes(settings), settingsBytes) << "the choice went into the settings file";
}

TEST_F(USimulatorTest, WithNothingFoundItSaysWhereItLookedAndHowToRegister)
{
    ui::TfrmSimulator window;
    window.Reload(m_.Home() + "/Missions/");
    EXPECT_FALSE(window.tblSimulators->isVisibleTo(&window));
    ASSERT_TRUE(window.lblNothingFound->isVisibleTo(&window));
    const QString text = window.lblNothingFound->text();
    for (const std::string& place : {m_.Home() + "/.wine", m_.DataHome() + "/bottles/bottles"})
        EXPECT_TRUE(text.contains(QString::fromStdString(place))) << place << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("To register it"))) << text.toStdString();
}

} // namespace
} // namespace kmfm::test
