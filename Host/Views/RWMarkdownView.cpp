/*
 * Renders the editor's current plain text anew at each call, caching nothing.
 */
#include "RWMarkdownView.h"

#include "Host/RWMarkdown.h"

RWMarkdownView::RWMarkdownView(QWidget *parent)
    : RWSourceTextView(parent)
{}

QString RWMarkdownView::htmlString() const
{
    return RWMarkdown::htmlString(toPlainText());
}
