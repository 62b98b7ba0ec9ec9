#pragma once
// The document window's preview tab: the selected page as the preview export writes it,
// shown in a web view that loads nothing but the files of that export.

#include "Host/RWDocument.h"

#include <QDir>
#include <QWidget>

class PreviewPage;
class PreviewRequestFilter;
class QLabel;
class WebView;

class PagePreview final : public QWidget {
    Q_OBJECT
public:
    explicit PagePreview(QWidget *parent = nullptr);
    ~PagePreview() override;

    // Exports the site in mode "preview" into `folder` and shows the page's file; an export
    // that fails shows its problems instead.
    void showPage(const RWDocumentPtr &document, const RWPagePtr &page, const QString &folder);
    // Shows nothing (no page selected).
    void clear();

    WebView *webView() const { return m_view; }
    // The page file shown; empty when none.
    QString shownFile() const { return m_shownFile; }

signals:
    // The web view has finished showing a page file or problem.
    void pageShown(bool ok);

private:
    void showFile(const QString &path);
    void showMessage(const QString &title, const QString &text);

    WebView *m_view = nullptr;
    QLabel *m_address = nullptr;
    PreviewPage *m_page = nullptr;
    PreviewRequestFilter *m_filter = nullptr;
    QString m_root;
    QString m_shownFile;
};
