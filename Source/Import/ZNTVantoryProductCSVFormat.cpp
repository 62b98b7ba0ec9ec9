#include "ZNTVantoryProductCSVFormat.h"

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

} // namespace ZNTVantoryProductCSVFormat
