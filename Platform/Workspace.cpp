/*
 * Opens addresses with the desktop's handler and works out, without launching anything, which
 * desktop entry would handle one. A lookup turns the address into a MIME type, searches the
 * mimeapps.list files and then the mimeinfo.cache files, and accepts an entry only if its file
 * exists in an applications directory. The files are read again on every lookup. Callers reach the
 * object through shared(), which prefers a replacement when one is set.
 */
#include "Workspace.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTextStream>

namespace {

std::shared_ptr<Workspace> &replacement()
{
    static std::shared_ptr<Workspace> workspace;
    return workspace;
}

QStringList applicationDirectories()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The order of this list is the order of precedence in the searches below; the check for
    // duplicates keeps a directory from being read twice.
    for (const QString &dataDir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString candidate = QDir(dataDir).filePath(QStringLiteral("applications"));
        if (!dirs.contains(candidate))
            dirs << candidate;
    }
    return dirs;
}

bool desktopEntryExists(const QString &entry)
{
    for (const QString &dir : applicationDirectories()) {
        if (QFileInfo::exists(QDir(dir).filePath(entry)))
            return true;
    }
    return false;
}

// The entries listed for `mimeType` in one group of an INI-like file.
QStringList entriesInGroup(const QString &path, const QString &group, const QString &mimeType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group, so the same key in another group is not picked up.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first matching line wins. "text/html=a.desktop;b.desktop;" gives two entries, as the
        // empty piece after the last semicolon is dropped.
        if (eq > 0 && line.left(eq).trimmed() == mimeType)
            return line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

bool Workspace::openURL(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString Workspace::applicationForURL(const QUrl &url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    QString mimeType;
    if (url.isLocalFile())
        mimeType = QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
    else
        mimeType = QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    return defaultApplicationForMimeType(mimeType);
}

QString Workspace::defaultApplicationForMimeType(const QString &mimeType)
{
    QStringList listFiles;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        listFiles << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &dir : applicationDirectories())
        listFiles << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    // The group is the outer loop, so a default in the last file still beats an added association
    // in the first.
    for (const QString &group :
         {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
        for (const QString &path : listFiles) {
            for (const QString &entry : entriesInGroup(path, group, mimeType)) {
                if (desktopEntryExists(entry.trimmed()))
                    return entry.trimmed();
            }
        }
    }
    // Reached only when no list names an installed entry for the type.
    for (const QString &dir : applicationDirectories()) {
        const QStringList cached = entriesInGroup(QDir(dir).filePath(QStringLiteral("mimeinfo.cache")),
                                                  QStringLiteral("MIME Cache"), mimeType);
        for (const QString &entry : cached) {
            if (desktopEntryExists(entry.trimmed()))
                return entry.trimmed();
        }
    }
    return {};
}

Workspace &Workspace::shared()
{
    if (replacement())
        return *replacement();
    static Workspace workspace;
    return workspace;
}

void Workspace::setShared(std::shared_ptr<Workspace> workspace)
{
    // This may destroy the previous replacement, so a reference from shared() must not be kept
    // across this call.
    replacement() = std::move(workspace);
}
