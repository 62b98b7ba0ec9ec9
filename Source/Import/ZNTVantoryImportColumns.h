#pragma once
// The product CSV columns of one text, found once by their names, and the cells of one row
// taken by position: the import reads every row without building or hashing a column name,
// and a cell is a view of the parsed text.

#include "ZNTVantoryCSVRow.h"
#include "ZNTVantoryProductCSVFormat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

class ZNTVantoryImportColumns final {
public:
    struct Column {
        QString name;
        // Where the name stands among the text's columns, in order; a row's cell is its last
        // field under the name, as for a row read by name.
        QList<int> positions;
        bool exists() const { return !positions.isEmpty(); }
    };
    struct Version {
        Column sku, name, price, quantity, weight, shipping, digital, taxes, available;
    };
    struct Option {
        Column type, name, required, min, max, minDate, maxDate, values;
    };

    explicit ZNTVantoryImportColumns(const QStringList &fieldNames);

    Column exportEnabled, exportState, creationDate, name, categories, tags, shortDescription, markdown, html,
        resources;
    std::array<Version, ZNTVantoryProductCSVFormat::ImportedGroups> versions;
    std::array<Option, ZNTVantoryProductCSVFormat::ImportedGroups> options;

private:
    Column column(const QString &base, int group = 0) const;

    QStringList m_fieldNames;
};

// The cells of one row, which must outlive the reading; views last as long as the rows.
class ZNTVantoryImportRowCells final {
public:
    using Column = ZNTVantoryImportColumns::Column;

    void read(const ZNTVantoryCSVRow &row) { m_row = &row; }
    bool has(const Column &column) const { return fieldOf(column) >= 0; }
    // The cell's text; an empty view when the row lacks the column.
    QStringView cell(const Column &column) const;

private:
    int fieldOf(const Column &column) const;

    const ZNTVantoryCSVRow *m_row = nullptr;
};
