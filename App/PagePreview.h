#pragma once
// The document window's preview tab: the selected page as the preview export writes it,
// shown in a web view that loads nothing but the files of that export.

#include "Host/RWDocument.h"

#include <QWidget>

class QLabel;
class WebView;

class PagePreview final : public QWidget {
    Q_OBJECT
public:
    // Previews go into `folder`, made here: the view may show its files and no others.
    explicit PagePreview(const QString &folder, QWidget *parent = nullptr);

    // Exports the site in mode "preview" into the folder and shows the page's file; an export
    // that fails shows its problems instead.
    void showPage(const RWDocumentPtr &document, const RWPagePtr &page);
    // Shows nothing (no page selected).
    void clear();

    QString folder() const { return m_folder; }
    WebView *webView() const { return m_view; }
    // The page file shown; empty when none.
    QString shownFile() const { return m_shownFile; }

signals:
    // The web view has finished showing a page file or problem.
    void pageShown(bool ok);

private:
    void showFile(const QString &path);
    void showMessage(const QString &title, const QString &text);

    QString m_folder;
    WebView *m_view = nullptr;
    QLabel *m_address = nullptr;
    QString m_shownFile;
};
