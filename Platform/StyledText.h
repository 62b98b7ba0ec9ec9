#pragma once
// Rich text held as HTML; archives as text, edits in a rich-text view through QTextDocument.
// Pictures live in the text itself as data addresses, or as addresses of files or the web.

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

class QTextDocument;

class StyledText final {
public:
    // A picture's bytes as held by a text, and its format ("png", "jpeg", ...).
    struct Picture {
        QByteArray data;
        QByteArray format;
    };

    StyledText() = default;
    static StyledText fromHtml(const QString &html);
    static StyledText fromPlainText(const QString &text);

    QString html() const { return m_html; }
    QString plainText() const;
    bool isEmpty() const;
    // Fills a document with this text (the caller owns the document).
    void toDocument(QTextDocument &doc) const;
    static StyledText fromDocument(const QTextDocument &doc);

    // The picture an image of the text names: a data address, or a file of this machine.
    // None for anything that is not a picture, or that is on the web.
    static std::optional<Picture> pictureAt(const QString &source);
    // The bytes of a picture as a data address the text can hold; none when they are no
    // picture.
    static std::optional<QString> dataAddressForPicture(const QByteArray &data);
    // The file name suffix for a picture format ("jpg" for "jpeg").
    static QString suffixForFormat(const QByteArray &format);

    bool operator==(const StyledText &other) const;

private:
    QString m_html;
};

Q_DECLARE_METATYPE(StyledText)
