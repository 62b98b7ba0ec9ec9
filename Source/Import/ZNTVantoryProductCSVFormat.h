#pragma once
// The column scheme of the product CSV format, shared by the CSV writer and the import: one
// line per product, its versions and options side by side in numbered column groups. Columns
// are found by name, so a file may hold any subset of them in any order.

#include <QString>
#include <QStringList>

namespace ZNTVantoryProductCSVFormat {

inline const QString Separator = QStringLiteral(",");
// Joins the items of a list cell (categories, tags, image paths, option values).
inline const QString ListSeparator = QStringLiteral("|");
// The import reads version and option groups 0 to 9 only.
inline constexpr int ImportedGroups = 10;

inline const QString ProductExportState = QStringLiteral("productExportState");
inline const QString ProductCreationDate = QStringLiteral("productCreationDate");
inline const QString ProductName = QStringLiteral("productName");
inline const QString ProductCategories = QStringLiteral("productCategories");
inline const QString ProductTags = QStringLiteral("productTags");
inline const QString ProductShortDescription = QStringLiteral("productShortDescription");
inline const QString ProductLongDescriptionHTML = QStringLiteral("productLongDescriptionHTML");
inline const QString ProductResources = QStringLiteral("productResources");
// Read by the import, never written by the writer.
inline const QString ProductExportEnabled = QStringLiteral("productExportEnabled");
inline const QString ProductLongDescriptionMarkdown = QStringLiteral("productLongDescriptionMarkdown");
// Written only by the Tessaro conversion.
inline const QString ProductShortDescriptionMarkdown = QStringLiteral("productShortDescriptionMarkdown");
inline const QString ProductShortDescriptionHTML = QStringLiteral("productShortDescriptionHTML");

// Base names of a version group's columns; group k adds suffix(k).
inline const QString VersionSKU = QStringLiteral("versionSKU");
inline const QString VersionName = QStringLiteral("versionName");
inline const QString VersionPrice = QStringLiteral("versionPrice");
inline const QString VersionQuantity = QStringLiteral("versionQuantity");
inline const QString VersionWeight = QStringLiteral("versionWeight");
inline const QString VersionShipping = QStringLiteral("versionShipping");
inline const QString VersionDigital = QStringLiteral("versionDigital");
inline const QString VersionTaxes = QStringLiteral("versionTaxes");
inline const QString VersionAvailable = QStringLiteral("versionAvailable");

// Base names of an option group's columns.
inline const QString OptionType = QStringLiteral("optionType");
inline const QString OptionName = QStringLiteral("optionName");
inline const QString OptionRequired = QStringLiteral("optionRequired");
inline const QString OptionMin = QStringLiteral("optionMin");
inline const QString OptionMax = QStringLiteral("optionMax");
inline const QString OptionMinDate = QStringLiteral("optionMinDate");
inline const QString OptionMaxDate = QStringLiteral("optionMaxDate");
inline const QString OptionValues = QStringLiteral("optionValues");

// The columns in the writer's order.
QStringList productColumns();
QStringList versionColumns();
QStringList optionColumns();

// "" for group 0, the decimal number k for k >= 1.
QString suffix(int group);
// A group's column: the base name with the group's suffix (versionSKU3).
QString column(const QString &base, int group);

// A number cell: the shortest plain decimal text that reads back as the same number (no
// exponent, no grouping, no trailing zeros; -0 as 0); empty for NaN and infinities.
QString decimalText(double d);

} // namespace ZNTVantoryProductCSVFormat
