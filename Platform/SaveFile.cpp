/*
 * Writes bytes or a device's remaining contents to a path through QSaveFile, in the order open,
 * write, commit. The first step that fails ends the save, and a QSaveFile destroyed without a
 * commit discards its temporary data. A failing file step turns errno and the file's own error
 * into one sentence for the user.
 */
#include "SaveFile.h"

#include <QIODevice>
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

namespace {

// Unbuffered: a buffered write that only fails when the file is closed would still be moved
// into place.
bool open(QSaveFile &file, QString *error)
{
    // Cleared first, because errno can still hold the code of an earlier call, and failureReason()
    // would then name the wrong cause; 0 matches no case there and leads to the file's own text.
    errno = 0;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    *error = SaveFile::failureReason(errno, file);
    return false;
}

// A short write is retried: the call that then fails tells why.
bool writeAll(QSaveFile &file, const char *data, qint64 size, QString *error)
{
    for (qint64 done = 0; done < size;) {
        errno = 0;
        const qint64 written = file.write(data + done, size - done);
        if (written <= 0) {
            *error = SaveFile::failureReason(errno, file);
            return false;
        }
        // With 10 bytes to write and 4 taken, the next call starts at byte 4 with 6 left.
        done += written;
    }
    return true;
}

bool commit(QSaveFile &file, QString *error)
{
    errno = 0;
    if (file.commit())
        return true;
    *error = SaveFile::failureReason(errno, file);
    return false;
}

} // namespace

bool SaveFile::write(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    return open(file, error) && writeAll(file, data.constData(), data.size(), error) && commit(file, error);
}

bool SaveFile::copy(QIODevice &source, const QString &path, QString *error, bool *readFailed)
{
    *readFailed = false;
    QSaveFile file(path);
    if (!open(file, error))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        // atEnd() was false, so an empty chunk counts as a failed read, not as the end; returning
        // before commit() keeps a truncated copy from replacing the target.
        if (chunk.isEmpty()) {
            *readFailed = true;
            *error = source.errorString();
            return false;
        }
        if (!writeAll(file, chunk.constData(), chunk.size(), error))
            return false;
    }
    return commit(file, error);
}
