#pragma once
// Fixtures of the foundation tests: a throw-away plug-in bundle, a document with pages and
// a workspace that records what it was asked.

#include "Host/RWApplication.h"
#include "Platform/Workspace.h"
#include "RecordingWorkspace.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

// A bundle folder with the given information list and string table, installed as the plug-in
// bundle while the fixture lives. The Font Awesome file is copied from the real bundle.
class FixtureBundle final {
public:
    FixtureBundle(const QJsonObject &info, const QJsonObject &strings, bool withFont = true);
    ~FixtureBundle();
    QString path() const { return m_dir.path(); }
    void writeResource(const QString &relativePath, const QByteArray &contents);

private:
    QTemporaryDir m_dir;
};

// Installs a workspace for the test's lifetime.
class WorkspaceScope final {
public:
    explicit WorkspaceScope(std::shared_ptr<Workspace> workspace)
    {
        Workspace::setShared(std::move(workspace));
    }
    ~WorkspaceScope() { Workspace::setShared({}); }
};

// A document shown in a window of the host application; the window goes with the fixture.
class OpenDocument final {
public:
    OpenDocument();
    ~OpenDocument();
    // A page holding `plugin`, appended to the document.
    RWPagePtr addPluginPage(const RWAbstractPluginPtr &plugin, const QString &title = QStringLiteral("Shop"));
    RWDocumentPtr document;
};
