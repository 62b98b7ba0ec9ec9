#pragma once
// Turns the Tessaro shop plug-in's product objects into text in the product CSV format and,
// after a real import, writes their images as JPEG files into a folder the author picks.
// The objects are foreign: every read is checked, since an object may lack a key or hold a
// value of another kind. A product that cannot be read is skipped and logged.

#include "Platform/Value.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ZNTVantoryTessaroCSVConverter final {
public:
    // TessaroImageEntry: the texts are those of the CSV line, each double quote doubled.
    struct ImageEntry {
        QString SKU;
        QString name;
        // The image's first representation (encoded image bytes).
        QByteArray image;
    };

    static inline const QString ImagesFolderName = QStringLiteral("Tessaro images");

    // initWithProducts:
    explicit ZNTVantoryTessaroCSVConverter(QList<Value> products);

    const QList<Value> &products() const { return m_products; }
    const QList<ImageEntry> &images() const { return m_images; }

    // Main thread. The CSV text, or the empty text when there are no products or listing
    // them failed (after an alert). One alert after the last product when any was skipped.
    QString csvString();

    // Asks for a folder through an open panel and writes the collected images there; shows no
    // panel when no image was collected.
    void exportImages();
    // Writes the collected images into `folder`/"Tessaro images", one failure logged per image.
    void writeImages(const QString &folder) const;

    // Input type to option type word; the empty text for unknown types.
    static QString optionTypeWord(qint64 inputType);

private:
    QList<Value> m_products;
    QList<ImageEntry> m_images;
};
