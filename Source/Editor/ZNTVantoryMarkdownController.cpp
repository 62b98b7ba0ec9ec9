/*
 * Listens to a Markdown view's text and, on each change, tells the plug-in and stores the view's
 * HTML; without a dictionary or key nothing is stored.
 */
#include "ZNTVantoryMarkdownController.h"

#include "Host/Views/RWMarkdownView.h"

#include "Source/ZNTVantory.h"

ZNTVantoryMarkdownController::ZNTVantoryMarkdownController(QObject *parent)
    : QObject(parent)
{}

ZNTVantoryMarkdownController::~ZNTVantoryMarkdownController() = default;

void ZNTVantoryMarkdownController::setMarkdownView(RWMarkdownView *view)
{
    // Drops the previous view's connection first, so only the current view triggers textDidChange.
    disconnect(m_delegate);
    m_markdownView = view;
    if (view)
        m_delegate = connect(view->textView(), &QPlainTextEdit::textChanged, this,
                             &ZNTVantoryMarkdownController::textDidChange);
}

void ZNTVantoryMarkdownController::textDidChange()
{
    if (m_parentPlugin)
        m_parentPlugin->broadcastPluginChanged();
    if (m_markdownView && m_savingDictionary && !m_savingKey.isEmpty())
        m_savingDictionary->setValue(m_markdownView->htmlString(), m_savingKey);
}
