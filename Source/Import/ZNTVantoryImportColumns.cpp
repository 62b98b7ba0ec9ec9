/*
 * Resolves the product CSV columns to their positions once, then reads a row's cells by those
 * positions. The constructor searches the field names for each column; ZNTVantoryImportRowCells is
 * then pointed at one row after another and picks the last position that the row is long enough to
 * hold. A column that the text lacks keeps its name and has no positions.
 */
#include "ZNTVantoryImportColumns.h"

namespace Format = ZNTVantoryProductCSVFormat;

ZNTVantoryImportColumns::ZNTVantoryImportColumns(const QStringList &fieldNames)
    : m_fieldNames(fieldNames)
{
    // The columns are filled in the body, because m_fieldNames is declared after them and so does
    // not exist yet while they are initialised.
    exportEnabled = column(Format::ProductExportEnabled);
    exportState = column(Format::ProductExportState);
    creationDate = column(Format::ProductCreationDate);
    name = column(Format::ProductName);
    categories = column(Format::ProductCategories);
    tags = column(Format::ProductTags);
    shortDescription = column(Format::ProductShortDescription);
    markdown = column(Format::ProductLongDescriptionMarkdown);
    html = column(Format::ProductLongDescriptionHTML);
    resources = column(Format::ProductResources);
    for (int group = 0; group < Format::ImportedGroups; ++group) {
        // The order must follow the members of Version, and below of Option: they share one type,
        // so two swapped entries would compile and read the wrong cells.
        versions[size_t(group)] = {
            column(Format::VersionSKU, group),      column(Format::VersionName, group),
            column(Format::VersionPrice, group),    column(Format::VersionQuantity, group),
            column(Format::VersionWeight, group),   column(Format::VersionShipping, group),
            column(Format::VersionDigital, group),  column(Format::VersionTaxes, group),
            column(Format::VersionAvailable, group)};
        options[size_t(group)] = {column(Format::OptionType, group),     column(Format::OptionName, group),
                                  column(Format::OptionRequired, group), column(Format::OptionMin, group),
                                  column(Format::OptionMax, group),      column(Format::OptionMinDate, group),
                                  column(Format::OptionMaxDate, group),  column(Format::OptionValues, group)};
    }
}

ZNTVantoryImportColumns::Column ZNTVantoryImportColumns::column(const QString &base, int group) const
{
    Column found{Format::column(base, group), {}};
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames.at(i) == found.name)
            found.positions.append(i);
    return found;
}

int ZNTVantoryImportRowCells::fieldOf(const Column &column) const
{
    // A short row lacks the columns after its last field.
    const int fields = m_row ? m_row->fieldCount() : 0;
    // Searched from the end: with positions 3 and 7, a row of five fields answers 3 and a row of
    // eight answers 7.
    for (qsizetype i = column.positions.size() - 1; i >= 0; --i)
        if (column.positions.at(i) < fields)
            return column.positions.at(i);
    return -1;
}

QStringView ZNTVantoryImportRowCells::cell(const Column &column) const
{
    const int field = fieldOf(column);
    return field < 0 ? QStringView() : m_row->fieldView(field);
}
