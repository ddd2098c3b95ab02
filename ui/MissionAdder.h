#pragma once
// Runs an addition of missions off the user-interface thread: a progress
// dialog with the current file and Cancel once it lasts half a second, the
// name-clash question asked on the user-interface thread, and the report box
// at the end. The window stays painted throughout; only the finished result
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

class TMissionAdder : public QObject {
    Q_OBJECT
public:
    // result, or the message of the error that ended the addition before it
    // began (error is then non-empty).
    using TDone = std::function<void(const TAddResult& result, const std::string& error)>;

    explicit TMissionAdder(QWidget* window);
    // A running addition is cancelled and waited for.
    ~TMissionAdder() override;

    bool Running() const noexcept { return worker_.joinable(); }
    // Adds paths to folder (the mission directory); done runs on the
    // user-interface thread.
    void Start(std::vector<std::string> paths, std::string folder, TDone done);

    // Tests answer the question and read the report without modal boxes.
    static void SetClashHookForTesting(std::function<TClashReply(const QString& name)> hook);

private:
    class TObserver;
    void ShowProgress();
    void UpdateProgress();
    TClashReply AskClash(const std::string& name);
    void Finish(const TAddResult& result, const std::string& error);

    QWidget* window_;
    std::thread worker_;
    std::unique_ptr<TObserver> observer_;
    TDone done_;
    QTimer* showTimer_{};
    QTimer* pollTimer_{};
    QPointer<QProgressDialog> progress_;
};

// The report of a finished addition (nothing for a clean one), in one box
// with the application's title. Tests read it through the hook instead.
void ShowAddReport(QWidget* window, const QString& summary, const QString& details, bool warning);
void SetAddReportHookForTesting(std::function<void(const QString& summary, const QString& details)> hook);

} // namespace kmfm::ui
