#include "SaveFile.h"

#include <QSaveFile>

#include <cerrno>

QString SaveFile::failureReason(int systemError, const QFileDevice &file)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM:
        return QStringLiteral("there is no permission to write there");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder does not exist");
    default:
        break;
    }
    if (file.error() == QFileDevice::NoError || file.errorString().isEmpty())
        return QStringLiteral("the data could not be written");
    return file.errorString();
}

bool SaveFile::write(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    // Unbuffered: a buffered write that only fails when the file is closed would still be
    // moved into place.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = failureReason(errno, file);
        return false;
    }
    // A short write is retried: the call that then fails tells why.
    for (qint64 done = 0; done < data.size();) {
        errno = 0;
        const qint64 written = file.write(data.constData() + done, data.size() - done);
        if (written <= 0) {
            *error = failureReason(errno, file);
            return false;
        }
        done += written;
    }
    errno = 0;
    if (!file.commit()) {
        *error = failureReason(errno, file);
        return false;
    }
    return true;
}
