#include "StyledText.h"

#include <QTextDocument>

StyledText StyledText::fromHtml(const QString &html)
{
    StyledText t;
    t.m_html = html;
    return t;
}

StyledText StyledText::fromPlainText(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return fromDocument(doc);
}

QString StyledText::plainText() const
{
    if (m_html.isEmpty())
        return {};
    QTextDocument doc;
    doc.setHtml(m_html);
    return doc.toPlainText();
}

bool StyledText::isEmpty() const
{
    return plainText().isEmpty();
}

void StyledText::toDocument(QTextDocument &doc) const
{
    doc.setHtml(m_html);
}

StyledText StyledText::fromDocument(const QTextDocument &doc)
{
    StyledText t;
    if (!doc.isEmpty())
        t.m_html = doc.toHtml();
    return t;
}

bool StyledText::operator==(const StyledText &other) const
{
    return m_html == other.m_html || (isEmpty() && other.isEmpty() && plainText() == other.plainText());
}
