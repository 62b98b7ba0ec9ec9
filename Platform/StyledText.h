#pragma once
// Rich text held as HTML; archives as text, edits in a rich-text view through QTextDocument.

#include <QString>

class QTextDocument;

class StyledText final {
public:
    StyledText() = default;
    static StyledText fromHtml(const QString &html);
    static StyledText fromPlainText(const QString &text);

    QString html() const { return m_html; }
    QString plainText() const;
    bool isEmpty() const;
    // Fills a document with this text (the caller owns the document).
    void toDocument(QTextDocument &doc) const;
    static StyledText fromDocument(const QTextDocument &doc);

    bool operator==(const StyledText &other) const;

private:
    QString m_html;
};
