/*
 * Copies files and folders so that symbolic links in the way at the destination are replaced, not
 * written through. copy merges a source into a target and may leave it half filled on failure.
 * copyWhole and replace build on it: they copy into a sibling named ".partial" and rename that
 * into place once it is complete. makeFolder and makePrivateFolder prepare folders, the first
 * level by level below a root, the second readable by its owner only. Failures answer false with a
 * reason in error, which must not be null.
 */
#include "FolderCopy.h"

#include "Platform/Log.h"
#include "Platform/SaveFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool isLink(const QString &path)
{
    // Looks at the entry itself, so a link whose target is gone still counts as one.
    return QFileInfo(path).isSymLink();
}

// Removes whatever is at path, a link as a link (never what it points to).
bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    // The link test comes first because exists() and isDir() follow links: a link to a folder
    // would otherwise have the folder's contents removed.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    // Nothing at the path counts as removed.
    return !info.exists() || QDir(path).removeRecursively();
}

// A real folder at path: a link there is replaced, a missing folder made.
bool makeRealFolder(const QString &path, QString *error)
{
    // Done before the isDir test, which would accept a link to a folder and let the copy write
    // into the folder behind it.
    if (isLink(path) && !FolderCopy::removeLink(path, error))
        return false;
    if (QFileInfo(path).isDir())
        return true;
    // mkdir makes one level only, so the parent must exist. A plain file at the path is an error
    // and is not replaced.
    if (QFileInfo::exists(path) || !QDir().mkdir(path)) {
        *error = QStringLiteral("could not create %1").arg(path);
        return false;
    }
    return true;
}

bool copyFile(const QString &source, const QString &target, QString *error, qint64 &bytes)
{
    // Without this, writing to the target could change the file that a link there points to.
    if (!FolderCopy::removeLink(target, error))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("could not read %1: %2").arg(source, in.errorString());
        return false;
    }
    QString reason;
    bool readFailed = false;
    // readFailed tells which side broke, so that the message names the source or the target
    // accordingly.
    if (!SaveFile::copy(in, target, &reason, &readFailed)) {
        *error = readFailed ? QStringLiteral("could not read %1: %2").arg(source, reason)
                            : QStringLiteral("could not write %1: %2").arg(target, reason);
        return false;
    }
    bytes += in.size();
    return true;
}

} // namespace

// The counters are added to, not reset, so a caller can total several copies. After a failure they
// keep what was copied up to then. Null counters fall back to locals, which spares the code below
// from testing for them.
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
    if (isLink(target) && !removeLink(target, error))
        return false;
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("could not create %1").arg(target);
        return false;
    }
    const QDir from(source);
    // Hidden entries are asked for by name, since the iterator would otherwise pass over files
    // such as .htaccess. It gives a folder before its contents, which makeRealFolder needs to find
    // each parent in place.
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // With source /a/site and target /b, the entry /a/site/css/x.css goes to /b/css/x.css.
        const QString destination = target + u'/' + from.relativeFilePath(entry.filePath());
        if (entry.isDir()) {
            if (!makeRealFolder(destination, error))
                return false;
            continue;
        }
        if (!copyFile(entry.filePath(), destination, error, size)) {
            return false;
        }
        ++count;
    }
    return true;
}

// The target appears only when complete. It must not exist yet: the rename refuses a name that is
// taken, and the copy is then dropped.
bool FolderCopy::copyWhole(const QString &source, const QString &target, QString *error)
{
    if (!QFileInfo(source).isDir()) {
        *error = QStringLiteral("no folder at %1").arg(source);
        return false;
    }
    // A sibling, so the move at the end stays on one file system.
    const QString partial = target + QStringLiteral(".partial");
    // copy merges into what it finds, so remains of an interrupted run would end up in the result.
    removeEntry(partial);
    if (!copy(source, partial, error)) {
        removeEntry(partial);
        return false;
    }
    if (!QDir().rename(partial, target)) {
        *error = QStringLiteral("could not move %1 to %2").arg(partial, target);
        removeEntry(partial);
        return false;
    }
    return true;
}

bool FolderCopy::replace(const QString &source, const QString &target, QString *error, int *files,
                         qint64 *bytes)
{
    // A single file needs no exchange of folders. A missing source goes this way too and gets its
    // message from copy.
    if (!QFileInfo(source).isDir())
        return copy(source, target, error, files, bytes);
    const QString partial = target + QStringLiteral(".partial");
    removeEntry(partial);
    // Counted apart, so that a replacement that fails adds nothing to the caller's totals.
    int copiedFiles = 0;
    qint64 copiedBytes = 0;
    if (!copy(source, partial, error, &copiedFiles, &copiedBytes)) {
        removeEntry(partial);
        return false;
    }
    // The earlier copy steps aside first, so a failed move can bring it back.
    const QString earlier = target + QStringLiteral(".old");
    // exists() is false for a link whose target is gone, yet such a link still occupies the name.
    const bool hadEarlier = isLink(target) || QFileInfo::exists(target);
    // An ".old" left from before is removed first, because the rename would not overwrite it.
    if (hadEarlier && (!removeEntry(earlier) || !QDir().rename(target, earlier))) {
        *error = QStringLiteral("could not replace %1").arg(target);
        removeEntry(partial);
        return false;
    }
    if (!QDir().rename(partial, target)) {
        *error = QStringLiteral("could not move %1 to %2").arg(partial, target);
        removeEntry(partial);
        if (hadEarlier)
            QDir().rename(earlier, target);
        return false;
    }
    // Dropped only after the new folder is in place; until then it is the copy to go back to.
    if (hadEarlier)
        removeEntry(earlier);
    if (files)
        *files += copiedFiles;
    if (bytes)
        *bytes += copiedBytes;
    return true;
}

// The root must exist, as only the levels below it are made. Both paths are cleaned first: with
// root /out, the folder /out/a/../b becomes "b", while /out/../etc becomes "../etc" and is
// refused.
bool FolderCopy::makeFolder(const QString &root, const QString &folder, QString *error)
{
    const QString base = QDir::cleanPath(root);
    const QString relative = QDir(base).relativeFilePath(QDir::cleanPath(folder));
    // The slash in "../" matters: a folder named "..a" lies inside the root and passes. An
    // absolute result means there is no relative way, as between two Windows drives.
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(relative)) {
        *error = QStringLiteral("%1 is outside %2").arg(folder, root);
        return false;
    }
    if (relative == QLatin1String("."))
        return true;
    QString path = base;
    // Each level is checked for a link before the next is made below it, which a single mkpath
    // would not do.
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        if (!makeRealFolder(path, error))
            return false;
    }
    return true;
}

bool FolderCopy::makePrivateFolder(const QString &folder, QString *error)
{
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFileInfo info(folder);
    // Missing parents get the usual permissions. The folder itself is made with the owner's bits
    // alone, so it is not open to others even briefly.
    if (!info.isDir() && (!QDir().mkpath(info.absolutePath()) || !QDir().mkdir(folder, ownerOnly))) {
        *error = QStringLiteral("could not create %1").arg(folder);
        return false;
    }
    // The folder's own bits, the owner's as Qt reports them (its user bits mirror them).
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Read afresh, because info was taken before the folder was made. An existing folder is
    // narrowed here, for example from 0755 to 0700; one already private is left alone.
    if ((QFileInfo(folder).permissions() & others) && !QFile::setPermissions(folder, ownerOnly)) {
        *error = QStringLiteral("could not make %1 private").arg(folder);
        return false;
    }
    return true;
}

// No link at the path is a success, so callers need not test first. Removing a link leaves its
// target untouched and the name free for the caller to fill.
bool FolderCopy::removeLink(const QString &path, QString *error)
{
    if (!isLink(path))
        return true;
    if (!QFile::remove(path)) {
        *error = QStringLiteral("could not remove the symbolic link %1").arg(path);
        return false;
    }
    Log::write(QStringLiteral("Replaced the symbolic link %1 by a real file or folder").arg(path));
    return true;
}
