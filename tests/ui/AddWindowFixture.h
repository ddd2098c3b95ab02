// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A main window that adds missions: sources in a folder of their own, the
// real drag-and-drop events, and prompts that answer the clash question and
// keep the reports.
#include "tests/support/TempDir.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/MissionAdder.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <string>

namespace kmfm::test {

inline std::string MissionBytes(const std::string& title)
{
    tools::TMissionWriter w;
    tools::TFlight flight;
    flight.WingSize = 2;
    flight.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
    w.Title(title).Briefing("Brief of " + title).Flight(flight);
    return w.Bytes();
}

inline void SaveShot(QWidget* widget, const char* name)
{
    const std::filesystem::path folder = std::filesystem::path{BinDir()} / ".." / "screenshots" / "adding";
    std::filesystem::create_directories(folder);
    widget->grab().save(QString::fromStdString((folder / name).string()));
}

// Answers the clash question with Answer (the real box while it is empty) and
// keeps the reports' summaries (shows the real box once RealReport is set).
class TTestPrompts final : public ui::TAddPrompts {
public:
    explicit TTestPrompts(QStringList& reports) : reports_{reports} {}
    TClashReply Clash(QWidget* parent, const QString& name) override
    {
        return Answer ? Answer(name) : ui::AddBoxes().Clash(parent, name);
    }
    void Report(QWidget* parent, const QString& summary, const QString& details, bool warning) override
    {
        if (RealReport)
            ui::AddBoxes().Report(parent, summary, details, warning);
        else
            reports_ << summary;
    }

    std::function<TClashReply(const QString& name)> Answer;
    bool RealReport{false};

private:
    QStringList& reports_;
};

class TAddWindowFixture : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        addPrompts_ = &prompts_;
    }

    ui::TfrmMisList& Show()
    {
        WriteSettings(MissionDir());
        Create().Show();
        QApplication::processEvents();
        return Window();
    }
    std::string Source(const std::string& name, const std::string& bytes) { return sources_.Write(name, bytes); }

    // The drop as a file manager makes it: enter, move, drop.
    bool Drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at{400, 150};
        QDragEnterEvent enter{at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier};
        QApplication::sendEvent(&Window(), &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move{at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier};
        QApplication::sendEvent(&Window(), &move);
        QDropEvent drop{QPointF{at}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier};
        QApplication::sendEvent(&Window(), &drop);
        return drop.isAccepted();
    }
    static QUrl Local(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

    void WaitUntilDone()
    {
        QElapsedTimer clock;
        clock.start();
        do {
            QTest::qWait(10);
        } while ((Window().Adding() || !Window().isEnabled() || Window().Refreshing()) && clock.elapsed() < 20000);
        QApplication::processEvents();
    }

    TTempDir sources_{};
    QStringList reports_{};
    TTestPrompts prompts_{reports_};
};

} // namespace kmfm::test
