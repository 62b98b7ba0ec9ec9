#include "FolderCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool copyFile(const QString &source, const QString &target, QString *error, qint64 &bytes)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("could not read %1: %2").arg(source, in.errorString());
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("could not write %1: %2").arg(target, out.errorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            *error = QStringLiteral("could not read %1: %2").arg(source, in.errorString());
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            *error = QStringLiteral("could not write %1: %2").arg(target, out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("could not write %1: %2").arg(target, out.errorString());
        return false;
    }
    bytes += in.size();
    return true;
}

} // namespace

bool FolderCopy::copy(const QString &source, const QString &target, QString *error, int *files, qint64 *bytes)
{
    int copied = 0;
    int &count = files ? *files : copied;
    qint64 copiedBytes = 0;
    qint64 &size = bytes ? *bytes : copiedBytes;
    const QFileInfo info(source);
    if (info.isFile()) {
        if (!copyFile(source, target, error, size)) {
            return false;
        }
        ++count;
        return true;
    }
    if (!info.isDir()) {
        *error = QStringLiteral("%1 does not exist").arg(source);
        return false;
    }
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("could not create %1").arg(target);
        return false;
    }
    const QDir from(source);
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString destination = target + u'/' + from.relativeFilePath(entry.filePath());
        if (entry.isDir()) {
            if (!QDir().mkpath(destination)) {
                *error = QStringLiteral("could not create %1").arg(destination);
                return false;
            }
            continue;
        }
        if (!copyFile(entry.filePath(), destination, error, size)) {
            return false;
        }
        ++count;
    }
    return true;
}

bool FolderCopy::copyWhole(const QString &source, const QString &target, QString *error)
{
    if (!QFileInfo(source).isDir()) {
        *error = QStringLiteral("no folder at %1").arg(source);
        return false;
    }
    // A sibling, so the move at the end stays on one file system.
    const QString partial = target + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    if (!copy(source, partial, error)) {
        QDir(partial).removeRecursively();
        return false;
    }
    if (!QDir().rename(partial, target)) {
        *error = QStringLiteral("could not move %1 to %2").arg(partial, target);
        QDir(partial).removeRecursively();
        return false;
    }
    return true;
}
