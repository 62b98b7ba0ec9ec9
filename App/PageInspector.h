#pragma once
// The page inspector: the selected page's title, folder and file name, and below them the
// options view of the page's plug-in. Edits that would make the page unpublishable (a folder
// or name that steps out of the site, two pages on one file) are refused with the reason.

#include "Host/RWDocument.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

class PageInspector final : public QWidget {
    Q_OBJECT
public:
    explicit PageInspector(QWidget *parent = nullptr);

    // The page to inspect (none disables the fields) and its plug-in's options view (none
    // shows that the page has no options). The view stays its plug-in's.
    void setPage(const RWPagePtr &page, QWidget *options);
    RWPagePtr page() const { return m_page.lock(); }
    // Takes a plug-in's view out of the inspector.
    void removeView(QWidget *view);

    // Puts the title field in editing, its text selected.
    void editTitle();

    QLineEdit *titleField() const { return m_title; }
    QLineEdit *folderField() const { return m_folder; }
    QLineEdit *fileNameField() const { return m_fileName; }
    QStackedWidget *options() const { return m_options; }

signals:
    // The page's title, folder or file name was changed.
    void pageEdited(const RWPagePtr &page);

private:
    void fillFields();
    void commitTitle();
    void commitPlace();
    void refuse(const QString &reason);

    std::weak_ptr<RWPage> m_page;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_fileName = nullptr;
    QLabel *m_problem = nullptr;
    QStackedWidget *m_options = nullptr;
    QLabel *m_noOptions = nullptr;
};
