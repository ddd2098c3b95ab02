// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Runs an addition of missions off the user-interface thread: a progress
// dialog with the current file and Cancel once it lasts half a second, the
// name-clash question asked on the user-interface thread, and the report at
// the end. The window stays painted throughout; only the finished result
// touches the catalogue.
#include "adding/AddMissions.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QProgressDialog;
class QTimer;
class QWidget;

namespace kmfm::ui {

inline constexpr const char* AddMissionsCaption = "Add Missions...";
// The progress dialog waits this long before it shows.
inline constexpr int AddProgressDelayMs = 500;

// What an addition asks the player and tells them: the real boxes, or what a
// test puts in their place. parent is the window the box belongs to.
class TAddPrompts {
public:
    virtual ~TAddPrompts() = default;
    // A different file named name is already in the mission directory.
    virtual TClashReply Clash(QWidget* parent, const QString& name) = 0;
    // The report of a finished addition that has something to say; warning
    // when a file was skipped.
    virtual void Report(QWidget* parent, const QString& summary, const QString& details, bool warning) = 0;
};

// The real boxes, with the application's title: the question with Replace,
// Keep Both and Skip and a check box for the other files; the report with
// its details in the box's details area. Both modal, their texts as they
// stand.
TAddPrompts& AddBoxes();

class TMissionAdder : public QObject {
    Q_OBJECT
public:
    // result, or the message of the error that ended the addition before it
    // began (error is then non-empty).
    using TDone = std::function<void(const TAddResult& result, const std::string& error)>;

    // prompts must outlive the adder.
    TMissionAdder(QWidget* window, TAddPrompts& prompts);
    // A running addition is cancelled and waited for.
    ~TMissionAdder() override;

    bool Running() const noexcept { return worker_.joinable(); }
    // Adds paths to folder (the mission directory); done runs on the
    // user-interface thread.
    void Start(std::vector<std::string> paths, std::string folder, TDone done);

private:
    class TObserver;
    void ShowProgress();
    void UpdateProgress();
    TClashReply AskClash(const std::string& name);
    void Finish(const TAddResult& result, const std::string& error);

    QWidget* window_;
    TAddPrompts& prompts_;
    std::thread worker_;
    std::unique_ptr<TObserver> observer_;
    TDone done_;
    QTimer* showTimer_{};
    QTimer* pollTimer_{};
    QPointer<QProgressDialog> progress_;
    // The clash question is open.
    bool asking_{false};
};

} // namespace kmfm::ui
