#pragma once
// The desktop workspace: opening addresses with their default application and asking which
// application opens an address. Tests replace the shared workspace.

#include <QString>
#include <QUrl>

#include <memory>

class Workspace {
public:
    virtual ~Workspace() = default;

    // Opens the address with the desktop's default application; false when nothing opened it.
    virtual bool openURL(const QUrl &url);
    // The desktop entry (such as "firefox.desktop") of the application that would open the
    // address; empty when there is none.
    virtual QString applicationForURL(const QUrl &url) const;

    static Workspace &shared();
    // Replaces the shared workspace; none restores the desktop's.
    static void setShared(std::shared_ptr<Workspace> workspace);

    // The default handler of a MIME type ("x-scheme-handler/https") from the freedesktop.org
    // mimeapps.list files and the installed desktop entries' MIME types.
    static QString defaultApplicationForMimeType(const QString &mimeType);
};
