/*
 * Edits a list of texts as plain comma-separated text. The text is the only store: tokens() parses
 * it anew at each call, and setTokens() joins the list and replaces the text. Typing and
 * setTokens() both end in tokensChanged, with m_settingTokens keeping the second from announcing
 * itself twice.
 */
#include "ZNTVantoryPanelTokenField.h"

#include <QKeyEvent>
#include <QRegularExpression>

ZNTVantoryPanelTokenField::ZNTVantoryPanelTokenField(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setUsesSingleLineMode(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingTokens)
            emit tokensChanged();
    });
}

// "DE, ,US" gives DE and US. Order and duplicates are kept.
QStringList ZNTVantoryPanelTokenField::tokensFromText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\n]"));
    QStringList tokens;
    for (const QString &part : text.split(separators)) {
        const QString token = part.trimmed();
        if (!token.isEmpty())
            tokens << token;
    }
    return tokens;
}

QStringList ZNTVantoryPanelTokenField::tokens() const
{
    return tokensFromText(toPlainText());
}

void ZNTVantoryPanelTokenField::setTokens(const QStringList &tokens)
{
    // The parsed lists are compared, not the texts, so "DE,US" stays as typed when DE and US are
    // set again. No signal is sent then, which also stops two-way bindings from looping.
    if (tokens == this->tokens())
        return;
    m_settingTokens = true;
    setPlainText(tokens.join(QStringLiteral(", ")));
    m_settingTokens = false;
    emit tokensChanged();
}

void ZNTVantoryPanelTokenField::setUsesSingleLineMode(bool singleLine)
{
    m_singleLine = singleLine;
    setLineWrapMode(singleLine ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(singleLine ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ZNTVantoryPanelTokenField::keyPressEvent(QKeyEvent *event)
{
    // Return ends a token; it never breaks the line of a single-line field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_singleLine) {
            insertPlainText(QStringLiteral(", "));
            return;
        }
    }
    // In wrapping mode Return gets here too, and the line break it adds to an editable field
    // separates tokens just as a comma does.
    QPlainTextEdit::keyPressEvent(event);
}
