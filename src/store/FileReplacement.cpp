#include "store/FileReplacement.h"

#include "core/OperationError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileReplacement {

void Replace(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QFileDevice::Permissions mode =
        info.exists() ? info.permissions() : QFileDevice::Permissions();
    if (info.exists() &&
        !(mode & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        throw OperationError::unableToWrite(path, QStringLiteral("the file is read-only"));
#ifdef Q_OS_UNIX
    struct stat before = {};
    const bool existed = ::stat(QFile::encodeName(path).constData(), &before) == 0;
#endif

    QSaveFile file(path);
    // A folder that cannot take a temporary file beside it: the file is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw OperationError::unableToWrite(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw OperationError::unableToWrite(path, reason);
    }
    if (!file.commit())
        throw OperationError::unableToWrite(path, file.errorString());
#ifdef Q_OS_UNIX
    // The new file is the old one's: its owner and group (where the user may give them) and
    // its mode.
    if (existed) {
        const QByteArray name = QFile::encodeName(path);
        if (::chown(name.constData(), before.st_uid, before.st_gid) != 0) {
            // Only the owner's own files come back to them; another's stays with the writer.
        }
        ::chmod(name.constData(), before.st_mode & 07777);
    }
#else
    if (info.exists())
        QFile::setPermissions(path, mode);
#endif
}

} // namespace FileReplacement
