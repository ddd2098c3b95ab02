// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm [FOLDER | FILE], --help, --version: the words read after Qt has taken
// its own, and what a folder or a file given there does to the window.
#include "catalogue/Catalogue.h"
#include "tests/ui/MainWindowFixture.h"

#include "tests/support/TestFiles.h"
#include "ui/CommandLine.h"
#include "ui/UFilterSelection.h"
#include "widgets/MisListGrid.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>

namespace kmfm::test {
namespace {

using TAction = ui::TCommandLine::TAction;

TEST(CommandLine, WordsAndOptions)
{
    struct TCase {
        QStringList words;
        TAction action;
        QString path;
    };
    const TCase cases[] = {
        {{}, TAction::Run, {}},
        {{"missions"}, TAction::Run, "missions"},
        {{"--", "--help"}, TAction::Run, "--help"}, // a file of that name
        {{"-"}, TAction::Run, "-"},
        {{"--help"}, TAction::Help, {}},
        {{"-h", "x"}, TAction::Help, {}},
        {{"x", "--version"}, TAction::Version, {}},
        {{"--bogus"}, TAction::UsageError, {}},
        {{"-style"}, TAction::UsageError, {}}, // Qt takes it before; left alone it is unknown
        {{"a", "b"}, TAction::UsageError, {}},
        {{"--", "--"}, TAction::Run, "--"}, // a folder named "--"
        {{"-hv"}, TAction::UsageError, {}}, // not -h and -v
        {{"--version=1"}, TAction::UsageError, {}},
        {{"--help", "--bogus"}, TAction::Help, {}}, // the first option decides
        {{"--bogus", "--help"}, TAction::UsageError, {}},
        {{"--version", "--help"}, TAction::Version, {}},
        {{"--", "a", "b"}, TAction::UsageError, {}},
    };
    for (const TCase& c : cases) {
        const ui::TCommandLine line = ui::ParseCommandLine(QStringList{"kmfm"} + c.words);
        EXPECT_EQ(line.Action, c.action) << c.words.join(' ').toStdString();
        if (c.action == TAction::Run) {
            EXPECT_EQ(line.Path, c.path) << c.words.join(' ').toStdString();
        }
    }
    // The error names the word as it was typed.
    for (const char* word : {"--bogus", "-x", "--bogus=1"})
        EXPECT_TRUE(ui::ParseCommandLine({"kmfm", word}).Error.contains(QString::fromLatin1(word))) << word;
    EXPECT_FALSE(ui::ParseCommandLine({"kmfm", "-x"}).Error.contains(QStringLiteral("--x")));
}

// The argv form hands on the path's own bytes, wherever the word stands.
TEST(CommandLine, PathBytesFromArgv)
{
    const std::vector<std::vector<std::string>> cases{{"kmfm", "caf\xe9", "caf\xe9"},
                                                      {"kmfm", "--", "--", "--"},
                                                      {"kmfm", "--", "-", "-"},
                                                      {"kmfm", "\xff\xfe", "--", "\xff\xfe"}};
    for (std::vector<std::string> words : cases) {
        const std::string want = words.back();
        words.pop_back();
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        const ui::TCommandLine line = ui::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(line.Action, TAction::Run) << want;
        EXPECT_EQ(line.PathBytes, want);
    }
}

struct TRun {
    int status{-1};
    QString out, err;
};

TRun RunKmfm(const QStringList& args)
{
    QProcess process;
    process.setProgram(QString::fromStdString(BinDir() + "/kmfm"));
    process.setArguments(args);
    process.start();
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLine, TheProgramPrintsHelpAndVersionAndRefusesUnknownOptions)
{
    TRun run = RunKmfm({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("usage: kmfm ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("FOLDER")) << run.out.toStdString();
    // Qt's own option goes to Qt first.
    run = RunKmfm({"-style", "Fusion", "--version"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QRegularExpression{"^kmfm \\d+\\.\\d+\\.\\d+\\n$"}.match(run.out).hasMatch()) << run.out.toStdString();
    for (const QStringList& wrong : {QStringList{"--bogus"}, QStringList{"a", "b"}}) {
        run = RunKmfm(wrong);
        EXPECT_EQ(run.status, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("kmfm: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage: kmfm")) << run.err.toStdString();
    }
    EXPECT_TRUE(RunKmfm({"--bogus"}).err.contains("--bogus"));
}

class ArgumentTest : public MainWindowTest {
protected:
    ui::TfrmMisList& Open(const std::string& argument)
    {
        WriteSettings(MissionDir());
        forms_ = std::make_unique<ui::TFormSet>(shellOpener_, errorSink_);
        MisListForm()->OpenArgument(argument);
        MisListForm()->Show();
        WaitForRefresh();
        QApplication::processEvents(); // the message, when there is one
        return *MisListForm();
    }
};

TEST_F(ArgumentTest, AFolderIsTheMissionDirectoryOfThisRunAndExitSavesIt)
{
    AddMission("a.mis", "In the settings' folder");
    const std::string other = MakeDir("other");
    AddMission("b.mis", "Bravo", "Brief.", other + "/");
    ui::TfrmMisList& w = Open(other);
    EXPECT_EQ(w.MissionPath, other + "/");
    EXPECT_EQ(GridTitles(), QStringList{"Bravo"});
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    EXPECT_NE(FileBytes(SettingsFile()).find("MissionPath=" + other + "/\n"), std::string::npos);
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ArgumentTest, ARecordingSetsTheFileKindAndIsSelected)
{
    const std::string other = MakeDir("tracks");
    for (const char* name : {"a.trk", "b.trk", "c.trk"})
        AddMission(name, std::string{"Track "} + name, std::string{"Briefing "} + name, other + "/");
    AddMission("m.mis", "A mission", "Brief.", other + "/");
    ui::TfrmMisList& w = Open(other + "/b.trk");
    EXPECT_EQ(FileType, FileTypeVideo);
    EXPECT_EQ(w.MissionPath, other + "/");
    EXPECT_EQ(GridTitles(), (QStringList{"Track a.trk", "Track b.trk", "Track c.trk"}));
    EXPECT_EQ(w.SelIndex, 1);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("b.trk"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing b.trk"));
    EXPECT_EQ(Find<QPushButton>("bbtnStartMission").text(), QStringLiteral("Play Video"));
    // The Filter Setting dialog shows the kind, so that its OK keeps it.
    EXPECT_TRUE(FilterSelectionForm()->findChild<QRadioButton*>(QStringLiteral("rbtnVideoFiles"))->isChecked());
    EXPECT_TRUE(errors_.isEmpty());
}

// A name that is not valid UTF-8 is taken as the argument's own bytes, from
// argv to the selected row: decoded and encoded again it would name no file.
TEST_F(ArgumentTest, ANameThatIsNotUtf8IsTheFilesOwn)
{
    const std::string other = MakeDir("caf\xe9 folder");
    AddMission("a.mis", "Alpha", "Brief a.", other + "/");
    AddMission("Man\xf6ver.mis", "Manoeuvre", "Brief m.", other + "/");
    const std::string file = other + "/Man\xf6ver.mis";
    std::vector<std::string> words{"kmfm", "--", file};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    const ui::TCommandLine line = ui::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(line.Action, ui::TCommandLine::TAction::Run);
    EXPECT_EQ(line.PathBytes, file);
    ui::TfrmMisList& w = Open(line.PathBytes);
    EXPECT_EQ(w.MissionPath, other + "/");
    EXPECT_EQ(GridTitles(), (QStringList{"Alpha", "Manoeuvre"}));
    EXPECT_EQ(w.SelIndex, 1);
    EXPECT_EQ(Briefing(), QStringLiteral("Brief m."));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ArgumentTest, AMissingPathOrAnotherFileIsNamedAndTheWindowOpensAsWithout)
{
    AddMission("a.mis", "Alpha");
    const std::string text = temp_.Write("notes.txt", "not a mission");
    const std::string missing = Root() + "/gone/x.mis";
    // Named as a mission, but a FIFO: never opened, and called what it is.
    const std::string fifo = Root() + "/fifo.mis";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct TCase {
        std::string argument;
        std::string message;
    };
    for (const TCase& c :
         {TCase{missing, "Cannot open \"" + missing + "\": No such file or directory."},
          TCase{text, "Cannot open \"" + text + "\": it is not a mission (*.mis) or a recording (*.trk)."},
          TCase{fifo, "Cannot open \"" + fifo + "\": it is not a regular file."}}) {
        errors_.clear();
        ui::TfrmMisList& w = Open(c.argument);
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_EQ(errors_[0].toStdString(), c.message);
        EXPECT_EQ(w.MissionPath, MissionDir());
        EXPECT_EQ(GridTitles(), QStringList{"Alpha"});
        forms_.reset();
    }
}

} // namespace
} // namespace kmfm::test
