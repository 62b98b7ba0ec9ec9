#pragma once
// Writes every product of a page to one file in the product CSV format (header line, then one
// line per product with its versions and options side by side), in one atomic write.

#include "Platform/Value.h"

#include <QString>
#include <QUrl>

class ZNTVantoryProduct;

class ZNTVantoryCSVExporter final {
public:
    // initWithProducts:andExportURL: `products` holds ZNTVantoryProduct objects (the plug-in's
    // list, read in place); `exportURL` is a local file address.
    ZNTVantoryCSVExporter(ArrayPtr products, QUrl exportURL);

    // `export`: builds the whole file and writes it atomically, so a file already at the
    // address stays as it was when the write fails. On failure logs one line and answers false.
    bool exportCSV() const;

    // The file's text, as exportCSV writes it.
    QString csvText() const;

private:
    void appendProduct(QString &out, const ZNTVantoryProduct &product, int versionGroups,
                       int optionGroups) const;

    ArrayPtr m_productArray;
    QUrl m_exportURL;
};
