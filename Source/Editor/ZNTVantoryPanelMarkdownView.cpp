/*
 * Edits Markdown as plain text, forwards each text change as stringChanged, and renders the text
 * to HTML on request.
 */
#include "ZNTVantoryPanelMarkdownView.h"

#include <cmark.h>

#include <cstdlib>

ZNTVantoryPanelMarkdownView::ZNTVantoryPanelMarkdownView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Tab moves to the next field instead of inserting a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &ZNTVantoryPanelMarkdownView::stringChanged);
}

void ZNTVantoryPanelMarkdownView::setString(const QString &string)
{
    // Setting equal text again would reset the cursor and undo history and signal a change.
    if (string == toPlainText())
        return;
    setPlainText(string);
}

QString ZNTVantoryPanelMarkdownView::htmlString() const
{
    return htmlForMarkdown(toPlainText());
}

QString ZNTVantoryPanelMarkdownView::htmlForMarkdown(const QString &markdown)
{
    const QByteArray text = markdown.toUtf8();
    char *html = cmark_markdown_to_html(text.constData(), size_t(text.size()), CMARK_OPT_UNSAFE);
    if (!html)
        return {};
    const QString result = QString::fromUtf8(html).trimmed();
    // cmark allocates the result with malloc and leaves freeing it to the caller, so it is copied
    // first.
    std::free(html);
    return result;
}
