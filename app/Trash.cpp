#include "app/Trash.h"

#include "platform/Errors.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kmfm {

std::optional<platform::TTrashed> MoveToTrash(const std::string& path)
{
    // $XDG_DATA_HOME, or ~/.local/share without it.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return platform::MoveToTrashFolder(path, {QFile::encodeName(data).toStdString(), ::geteuid()});
}

void DeletePermanently(const std::string& path)
{
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        throw platform::EInOutError{error, std::strerror(error), path};
    }
}

} // namespace kmfm
