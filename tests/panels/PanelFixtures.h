#pragma once
// Fixtures of the panel tests: a selected shop page in an open document, a placeholder view
// and description files written for one test.

#include "Host/RWApplication.h"
#include "Host/RWDocument.h"
#include "Host/RWPage.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Source/ZNTVantory.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A plug-in on a page of an open document with empty JSON, PHP and RW branches.
struct PanelPage {
    explicit PanelPage(bool selected = true);
    ~PanelPage();
    int changes() const { return document->changeCount(); }
    DictionaryPtr branch(const QString &name) const { return plugin->panels()->dictionary(name); }
    // panels.JSON.<name>, created empty like the content view does.
    DictionaryPtr group(const QString &name) const;

    RWDocumentPtr document;
    RWPagePtr page;
    ZNTVantoryPtr plugin;
};

// A description file in a temporary folder.
class DescriptionFile final {
public:
    explicit DescriptionFile(const QByteArray &json);
    QString path() const { return m_dir.filePath(QStringLiteral("panel.json")); }

private:
    QTemporaryDir m_dir;
};

// A placeholder view of a fixed size, as the editor's interface file gives it.
std::unique_ptr<QWidget> placeholderView(int width = 600, int height = 400);

// Captures the log while it lives.
struct LogCapture {
    LogCapture() { Log::startCapture(); }
    ~LogCapture() { Log::stopCapture(); }
    QStringList lines() const { return Log::capturedLines(); }
};

// The user's e-mail address the host reports while it lives.
class EmailAddressScope final {
public:
    explicit EmailAddressScope(const std::optional<QString> &address);
    ~EmailAddressScope();

private:
    std::optional<QString> m_previous;
};
