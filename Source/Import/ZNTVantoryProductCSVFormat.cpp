#include "ZNTVantoryProductCSVFormat.h"

#include <QLocale>

#include <cmath>

namespace ZNTVantoryProductCSVFormat {

QStringList productColumns()
{
    return {ProductExportState,         ProductCreationDate, ProductName,
            ProductCategories,          ProductTags,         ProductShortDescription,
            ProductLongDescriptionHTML, ProductResources};
}

QStringList versionColumns()
{
    return {VersionSKU,      VersionName,    VersionPrice, VersionQuantity, VersionWeight,
            VersionShipping, VersionDigital, VersionTaxes, VersionAvailable};
}

QStringList optionColumns()
{
    return {OptionType, OptionName,    OptionRequired, OptionMin,
            OptionMax,  OptionMinDate, OptionMaxDate,  OptionValues};
}

QString suffix(int group)
{
    return group == 0 ? QString() : QString::number(group);
}

QString column(const QString &base, int group)
{
    return base + suffix(group);
}

QString decimalText(double d)
{
    if (!std::isfinite(d))
        return QString();
    if (d == 0.0)
        return QStringLiteral("0");
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

} // namespace ZNTVantoryProductCSVFormat
