/*
 * Edits a page's title, folder and file name, and shows its plug-in's options below them. Setting
 * a page fills the fields; finishing an edit checks the text, writes it to the page and emits a
 * signal, or else shows a reason and restores the page's values. The page is held weakly, so every
 * step locks it again and copes with its being gone.
 */
#include "PageInspector.h"

#include "Host/SiteExporter.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// "/shop//winter/" is the folder "shop/winter".
QString normalisedFolder(const QString &text)
{
    // Text of slashes alone gives an empty string, the site's root. Only the outer blanks go:
    // blanks beside an inner slash stay in the folder names.
    return text.trimmed().split(u'/', Qt::SkipEmptyParts).join(u'/');
}

} // namespace

PageInspector::PageInspector(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("pageFolder"));
    m_folder->setPlaceholderText(tr("the site's root"));
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("pageFileName"));
    form->addRow(tr("Title:"), m_title);
    form->addRow(tr("Folder:"), m_folder);
    form->addRow(tr("File name:"), m_fileName);
    layout->addLayout(form);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("pageProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->hide();
    layout->addWidget(m_problem);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_options = new QStackedWidget(this);
    m_options->setObjectName(QStringLiteral("pageOptions"));
    m_noOptions = new QLabel(tr("No options for this page."), m_options);
    m_noOptions->setAlignment(Qt::AlignCenter);
    m_options->addWidget(m_noOptions);
    layout->addWidget(m_options, 1);

    // The signal comes on Return and when focus leaves, but not from setText, so refilling the
    // fields starts no new commit. Folder and file name share a slot because they are checked as a
    // pair.
    connect(m_title, &QLineEdit::editingFinished, this, &PageInspector::commitTitle);
    connect(m_folder, &QLineEdit::editingFinished, this, &PageInspector::commitPlace);
    connect(m_fileName, &QLineEdit::editingFinished, this, &PageInspector::commitPlace);
    setPage({}, nullptr);
}

// Overwrites text that has not been committed yet, so finish a running edit before changing pages.
// A null page empties and disables the fields.
void PageInspector::setPage(const RWPagePtr &page, QWidget *options)
{
    m_page = page;
    m_problem->hide();
    fillFields();
    if (options) {
        // A view stays in the stack once added, so returning to its page only makes it current
        // again.
        if (m_options->indexOf(options) < 0)
            m_options->addWidget(options);
        m_options->setCurrentWidget(options);
    } else {
        m_options->setCurrentWidget(m_noOptions);
    }
}

void PageInspector::removeView(QWidget *view)
{
    // The placeholder must stay, as setPage falls back on it. Removing a view does not delete it,
    // and the stack remains its parent.
    if (view && view != m_noOptions)
        m_options->removeWidget(view);
}

void PageInspector::editTitle()
{
    m_title->setFocus(Qt::OtherFocusReason);
    m_title->selectAll();
}

void PageInspector::fillFields()
{
    const RWPagePtr page = m_page.lock();
    for (QLineEdit *field : {m_title, m_folder, m_fileName})
        field->setEnabled(bool(page));
    m_title->setText(page ? page->title() : QString());
    m_folder->setText(page ? page->folder() : QString());
    m_fileName->setText(page ? page->fileName() : QString());
}

void PageInspector::commitTitle()
{
    const RWPagePtr page = m_page.lock();
    const QString title = m_title->text().trimmed();
    // Tested before the empty check, so leaving an untouched field never raises a complaint.
    if (!page || title == page->title())
        return;
    if (title.isEmpty()) {
        refuse(tr("A page needs a title."));
        return;
    }
    m_problem->hide();
    page->setTitle(title);
    emit pageEdited(page);
}

void PageInspector::commitPlace()
{
    const RWPagePtr page = m_page.lock();
    if (!page)
        return;
    const QString folder = normalisedFolder(m_folder->text());
    const QString fileName = m_fileName->text().trimmed();
    if (folder == page->folder() && fileName == page->fileName()) {
        // The text may have differed in slashes or blanks only.
        fillFields();
        return;
    }
    // The check sees the normalised folder, while the message quotes what was typed.
    if (!SiteExporter::isUsableFolder(folder)) {
        refuse(tr("The folder “%1” cannot be published: use folder names without “..”, “.” or “\\”.")
                   .arg(m_folder->text()));
        return;
    }
    if (!SiteExporter::isUsableName(fileName)) {
        refuse(tr("The file name “%1” cannot be published: use a name without “/” or “\\”.").arg(fileName));
        return;
    }
    if (const RWDocumentPtr document = page->document()) {
        for (const RWPagePtr &other : document->pages()) {
            // Only the pair has to be unique: "index.html" may exist in both "shop" and "news".
            // Each field commits by itself, so when both change, the pair in between is checked as
            // well.
            if (other != page && other->folder() == folder && other->fileName() == fileName) {
                refuse(tr("The page “%1” is published to this folder and file name already.")
                           .arg(other->title()));
                return;
            }
        }
    }
    m_problem->hide();
    // Both values are set after all checks have passed, so a refused edit leaves the page's place
    // untouched.
    page->setFolder(folder);
    page->setFileName(fileName);
    fillFields();
    emit pageEdited(page);
}

void PageInspector::refuse(const QString &reason)
{
    m_problem->setText(reason);
    m_problem->show();
    // Restores all three fields. The next commit then finds nothing changed and returns before
    // hiding the message, which stays until a valid edit or another setPage.
    fillFields();
}
