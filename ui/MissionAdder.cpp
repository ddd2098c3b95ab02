// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/MissionAdder.h"

#include "app/Trash.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <stdexcept>

namespace kmfm::ui {

namespace {

constexpr int ProgressSteps = 1000;
constexpr int PollMs = 50;

QString FromName(const std::string& name)
{
    return QString::fromUtf8(name);
}

class TAddBoxes final : public TAddPrompts {
public:
    TClashReply Clash(QWidget* parent, const QString& name) override
    {
        QMessageBox box{QMessageBox::Question, QString::fromLatin1(ApplicationTitle),
                        QStringLiteral("A different file named \"%1\" is already in the mission directory.").arg(name),
                        QMessageBox::NoButton, parent};
        box.setObjectName(QStringLiteral("dlgAddClash"));
        // The name comes from the archive: "<h1>x.mis" is a name, not markup.
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(QStringLiteral("Replace moves the file that is there to the Trash."));
        QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
        QPushButton* keepBoth = box.addButton(QStringLiteral("Keep Both"), QMessageBox::AcceptRole);
        QPushButton* skip = box.addButton(QStringLiteral("Skip"), QMessageBox::RejectRole);
        box.setDefaultButton(keepBoth);
        box.setEscapeButton(skip);
        auto* rest = new QCheckBox{QStringLiteral("Do the same for the other files"), &box};
        box.setCheckBox(rest);
        // Once it is up, the question is the window the player works in,
        // above whatever the addition showed before.
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
        box.exec();
        TClashReply reply;
        reply.ForTheRest = rest->isChecked();
        if (box.clickedButton() == replace)
            reply.Answer = TClashAnswer::Replace;
        else if (box.clickedButton() == keepBoth)
            reply.Answer = TClashAnswer::KeepBoth;
        else
            reply.Answer = TClashAnswer::Skip;
        return reply;
    }

    void Report(QWidget* parent, const QString& summary, const QString& details, bool warning) override
    {
        QMessageBox box{warning ? QMessageBox::Warning : QMessageBox::Information,
                        QString::fromLatin1(ApplicationTitle), summary, QMessageBox::Ok, parent};
        box.setObjectName(QStringLiteral("dlgAddReport"));
        box.setTextFormat(Qt::PlainText);
        if (!details.isEmpty())
            box.setDetailedText(details);
        box.exec();
    }
};

} // namespace

TAddPrompts& AddBoxes()
{
    static TAddBoxes boxes;
    return boxes;
}

// Lives on the worker's side; everything it shares with the window is
// behind the mutex or atomic.
class TMissionAdder::TObserver : public TAddObserver {
public:
    explicit TObserver(TMissionAdder* adder) : adder_{adder} {}

    bool CancelRequested() override { return cancel.load(); }
    void Working(const std::string& now, double done) override
    {
        const std::lock_guard lock{mutex};
        current = now;
        fraction = done;
    }
    TClashReply AskClash(const std::string& name) override
    {
        std::future<TClashReply> answer;
        {
            const std::lock_guard lock{mutex};
            if (cancel.load())
                return {TClashAnswer::Skip, true};
            pending = std::make_unique<std::promise<TClashReply>>();
            answer = pending->get_future();
        }
        QMetaObject::invokeMethod(
            adder_,
            [adder = adder_, this, name] {
                const TClashReply reply = adder->AskClash(name);
                Answer(reply);
            },
            Qt::QueuedConnection);
        return answer.get();
    }
    void Trash(const std::string& path) override
    {
        if (!MoveToTrash(path))
            throw std::runtime_error{"no trash can take it"};
    }

    // Answers the question the worker waits on, if any.
    void Answer(const TClashReply& reply)
    {
        const std::lock_guard lock{mutex};
        if (pending) {
            pending->set_value(reply);
            pending.reset();
        }
    }

    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::string current;
    double fraction{0};

private:
    TMissionAdder* adder_;
    std::unique_ptr<std::promise<TClashReply>> pending;
};

TMissionAdder::TMissionAdder(QWidget* window, TAddPrompts& prompts)
    : QObject{window}, window_{window}, prompts_{prompts}
{
    showTimer_ = new QTimer{this};
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(AddProgressDelayMs);
    connect(showTimer_, &QTimer::timeout, this, &TMissionAdder::ShowProgress);
    pollTimer_ = new QTimer{this};
    pollTimer_->setInterval(PollMs);
    connect(pollTimer_, &QTimer::timeout, this, &TMissionAdder::UpdateProgress);
}

TMissionAdder::~TMissionAdder()
{
    if (!worker_.joinable())
        return;
    observer_->cancel = true;
    observer_->Answer({TClashAnswer::Skip, true});
    worker_.join();
}

void TMissionAdder::Start(std::vector<std::string> paths, std::string folder, TDone done)
{
    if (Running())
        return;
    done_ = std::move(done);
    observer_ = std::make_unique<TObserver>(this);
    TObserver* observer = observer_.get();
    worker_ = std::thread{[this, observer, paths = std::move(paths), folder = std::move(folder)] {
        TAddResult result;
        std::string error;
        try {
            result = AddMissions(paths, folder, *observer);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "Unknown error";
        }
        QMetaObject::invokeMethod(
            this, [this, result, error] { Finish(result, error); }, Qt::QueuedConnection);
    }};
    showTimer_->start();
}

void TMissionAdder::ShowProgress()
{
    // A dialog that opened over the question would take its keyboard and
    // mouse: it waits until the question is answered.
    if (!Running() || progress_ || asking_)
        return;
    progress_ = new QProgressDialog{window_};
    progress_->setObjectName(QStringLiteral("dlgAddProgress"));
    progress_->setWindowTitle(QString::fromLatin1(ApplicationTitle));
    progress_->setLabelText(QStringLiteral("Adding missions..."));
    progress_->setCancelButtonText(QStringLiteral("Cancel"));
    progress_->setRange(0, ProgressSteps);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumWidth(420);
    progress_->setWindowModality(Qt::ApplicationModal);
    // The window waits with its look kept; the dialog takes the input.
    progress_->setEnabled(true);
    connect(progress_, &QProgressDialog::canceled, this, [this] {
        observer_->cancel = true;
        progress_->setLabelText(QStringLiteral("Cancelling..."));
    });
    UpdateProgress();
    progress_->show();
    pollTimer_->start();
}

void TMissionAdder::UpdateProgress()
{
    if (!progress_ || !observer_ || observer_->cancel)
        return;
    std::string current;
    double fraction;
    {
        const std::lock_guard lock{observer_->mutex};
        current = observer_->current;
        fraction = observer_->fraction;
    }
    progress_->setLabelText(QStringLiteral("Adding missions...\n") + FromName(current));
    progress_->setValue(static_cast<int>(fraction * ProgressSteps));
}

TClashReply TMissionAdder::AskClash(const std::string& name)
{
    QWidget* parent = progress_ ? static_cast<QWidget*>(progress_) : window_;
    asking_ = true;
    showTimer_->stop();
    TClashReply reply;
    try {
        reply = prompts_.Clash(parent, FromName(name));
    } catch (...) {
        asking_ = false;
        throw;
    }
    asking_ = false;
    // The rest of a long addition shows its progress after the usual delay,
    // counted from the answer.
    if (Running() && !progress_)
        showTimer_->start();
    return reply;
}

void TMissionAdder::Finish(const TAddResult& result, const std::string& error)
{
    worker_.join();
    showTimer_->stop();
    pollTimer_->stop();
    if (progress_)
        progress_->deleteLater();
    progress_ = nullptr;
    TDone done = std::move(done_);
    done_ = {};
    if (done)
        done(result, error);
}

} // namespace kmfm::ui
