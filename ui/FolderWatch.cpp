#include "ui/FolderWatch.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <utility>

namespace kmfm::ui {

struct TFolderWatch::TShared {
    // Set before the thread starts; only read after.
    TBeforeAdd BeforeAdd;

    mutable std::mutex Mutex;
    // Asked by the user-interface thread: the newest request and its number.
    std::uint64_t Asked{0};
    std::string Folder;
    std::vector<std::string> Names;
    // Reported by the watching thread.
    std::uint64_t Done{0};
    TWatched Watched;
    bool Changed{false};
    // The request Settled was last emitted for (user-interface thread only).
    std::uint64_t SettledFor{0};
};

namespace {

// The folder as the watcher is given it and names it back: no final
// separator, no "." or "..".
std::string FolderKey(const std::string& folder)
{
    return QFile::encodeName(QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(folder)))).toStdString();
}

QString FilePath(const QString& folder, const std::string& name)
{
    const QString file = QFile::decodeName(QByteArray::fromStdString(name));
    return folder.endsWith(QLatin1Char('/')) ? folder + file : folder + QLatin1Char('/') + file;
}

} // namespace

TFolderWatch::TFolderWatch(QObject* parent, TBeforeAdd beforeAdd)
    : QObject{parent}, shared_{std::make_unique<TShared>()}
{
    shared_->BeforeAdd = std::move(beforeAdd);
    connect(this, &TFolderWatch::Reported, this, &TFolderWatch::TakeReport, Qt::QueuedConnection);
    thread_ = std::jthread{[this](std::stop_token stop) { Run(std::move(stop)); }};
}

TFolderWatch::~TFolderWatch()
{
    thread_.request_stop();
    // Wakes the thread's loop; an add that has begun ends first (the kernel
    // cannot be interrupted in it), the requests after it are not carried
    // out.
    emit Asked(QPrivateSignal{});
    thread_.join();
}

void TFolderWatch::Watch(const std::string& folder, std::vector<std::string> names)
{
    std::string key = FolderKey(folder);
    {
        const std::lock_guard lock{shared_->Mutex};
        // A change of the folder asked for before is no change of this one.
        if (key != shared_->Folder)
            shared_->Changed = false;
        shared_->Folder = std::move(key);
        shared_->Names = std::move(names);
        ++shared_->Asked;
    }
    emit Asked(QPrivateSignal{});
}

bool TFolderWatch::Pending() const
{
    const std::lock_guard lock{shared_->Mutex};
    return shared_->Done != shared_->Asked;
}

TFolderWatch::TWatched TFolderWatch::Watched() const
{
    const std::lock_guard lock{shared_->Mutex};
    return shared_->Watched;
}

void TFolderWatch::TakeReport()
{
    bool changed = false;
    bool settled = false;
    {
        const std::lock_guard lock{shared_->Mutex};
        changed = std::exchange(shared_->Changed, false);
        settled = shared_->Done == shared_->Asked && shared_->SettledFor != shared_->Done;
        if (settled)
            shared_->SettledFor = shared_->Done;
    }
    if (changed)
        emit Changed();
    if (settled)
        emit Settled();
}

// The watching thread. Its watcher lives and dies here, as Qt requires; it
// hands over nothing but through the shared state.
void TFolderWatch::Run(std::stop_token stop)
{
    QEventLoop loop;
    TShared& shared = *shared_;
    std::uint64_t done = 0;
    QString current; // the folder watched; empty when none
    QFileSystemWatcher watcher;

    const auto noticed = [&](const QString& folder) {
        const std::string key = QFile::encodeName(QDir::cleanPath(folder)).toStdString();
        {
            const std::lock_guard lock{shared.Mutex};
            if (key != shared.Folder)
                return;
            shared.Changed = true;
        }
        emit Reported(QPrivateSignal{});
    };
    connect(&watcher, &QFileSystemWatcher::directoryChanged, &watcher, noticed);
    connect(&watcher, &QFileSystemWatcher::fileChanged, &watcher,
            [&](const QString& file) { noticed(QFileInfo{file}.path()); });

    const auto carryOut = [&] {
        if (stop.stop_requested()) {
            loop.quit();
            return;
        }
        std::uint64_t serial = 0;
        std::string folder;
        std::vector<std::string> names;
        {
            const std::lock_guard lock{shared.Mutex};
            if (shared.Asked == done)
                return;
            serial = shared.Asked;
            folder = shared.Folder;
            names = shared.Names;
        }
        const QString path = QFile::decodeName(QByteArray::fromStdString(folder));
        if (!watcher.files().isEmpty())
            watcher.removePaths(watcher.files());
        if (path != current) {
            if (!watcher.directories().isEmpty())
                watcher.removePaths(watcher.directories());
            current.clear();
            if (shared.BeforeAdd)
                shared.BeforeAdd(folder, stop);
            if (!path.isEmpty() && watcher.addPath(path))
                current = path;
            if (stop.stop_requested()) {
                loop.quit();
                return;
            }
        }
        // A file being written shows only as changes of its own.
        QStringList files;
        files.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& name : names)
            files << FilePath(path, name);
        if (!files.isEmpty())
            watcher.addPaths(files);
        done = serial;
        TWatched watched{{}, static_cast<std::size_t>(watcher.files().size())};
        for (const QString& watchedFolder : watcher.directories())
            watched.Folders.push_back(QFile::encodeName(watchedFolder).toStdString());
        {
            const std::lock_guard lock{shared.Mutex};
            shared.Done = serial;
            shared.Watched = std::move(watched);
        }
        emit Reported(QPrivateSignal{});
    };
    // Queued: the watcher lives on this thread, the requests come from the
    // user-interface thread.
    connect(this, &TFolderWatch::Asked, &watcher, carryOut);
    // A request, or the stop, that came before the connection.
    carryOut();
    if (!stop.stop_requested())
        loop.exec();
}

} // namespace kmfm::ui
