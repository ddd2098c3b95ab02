#include "app/Trash.h"

#include "platform/Errors.h"
#include "platform/FileRename.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm {

namespace {
void RequirePresent(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        platform::RaiseInOutError(errno, path);
}
QString HomeTrashData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// A trash's "files" folder: the home trash's, or a file system's own
// (.Trash/<uid> or .Trash-<uid> at its top).
bool InATrash(const QString& trashed)
{
    const QFileInfo file{trashed};
    if (!file.isAbsolute())
        return false;
    QDir files = file.absoluteDir();
    if (files.dirName() != QStringLiteral("files"))
        return false;
    QDir trash = files;
    if (!trash.cdUp())
        return false;
    const QString uid = QString::number(::getuid());
    if (trash.absolutePath() == QDir{HomeTrashData()}.absoluteFilePath(QStringLiteral("Trash")))
        return true;
    if (trash.dirName() == QStringLiteral(".Trash-") + uid)
        return true;
    QDir shared = trash;
    return trash.dirName() == uid && shared.cdUp() && shared.dirName() == QStringLiteral(".Trash");
}
QString RecordOf(const QFileInfo& trashed)
{
    return trashed.absoluteDir().absoluteFilePath(QStringLiteral("../info/") + trashed.fileName() +
                                                  QStringLiteral(".trashinfo"));
}

// The record's Path is to be escaped as in URLs, which Qt does not do: a
// desktop restoring "100% sure.mis" would read "% s" as a broken escape and
// refuse. The line is rewritten with the file's own bytes escaped.
void EncodeRecordedPath(const QString& trashed, const std::string& original)
{
    QFile record{RecordOf(QFileInfo{trashed})};
    if (!record.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = record.readAll().split('\n');
    record.close();
    const QByteArray encoded =
        QByteArray{"Path="} + QByteArray::fromStdString(original).toPercentEncoding(QByteArrayLiteral("/"));
    bool changed = false;
    for (QByteArray& line : lines) {
        if (line.startsWith("Path=") && line != encoded) {
            line = encoded;
            changed = true;
        }
    }
    if (!changed || !record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    record.write(lines.join('\n'));
}
} // namespace

bool MoveToTrash(const std::string& path)
{
    RequirePresent(path);
    // The home trash's data folder may not exist yet (a fresh account): Qt
    // makes the trash inside it but not the folder itself.
    const QString data = HomeTrashData();
    if (!data.isEmpty())
        QDir{}.mkpath(data);
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    const QDir work = QDir::current();
    const bool hadFiles = work.exists(QStringLiteral("files"));
    const bool hadInfo = work.exists(QStringLiteral("info"));
    QString trashed;
    if (!QFile::moveToTrash(file, &trashed))
        return false;
    if (InATrash(trashed)) {
        EncodeRecordedPath(trashed, path);
        return true;
    }
    // Where Qt cannot make any trash it puts the file into "files" under the
    // working folder and reports success. That is no trash: the file goes
    // back to its place, its record is removed, and the answer is "none".
    const QFileInfo moved{trashed};
    platform::RenameNoReplace(QFile::encodeName(moved.absoluteFilePath()).toStdString(), path);
    QFile::remove(RecordOf(moved));
    // The folders it made there go too (rmdir takes only empty ones).
    if (!hadFiles)
        work.rmdir(QStringLiteral("files"));
    if (!hadInfo)
        work.rmdir(QStringLiteral("info"));
    return false;
}

void DeletePermanently(const std::string& path)
{
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        throw platform::EInOutError{error, std::strerror(error), path};
    }
}

} // namespace kmfm
