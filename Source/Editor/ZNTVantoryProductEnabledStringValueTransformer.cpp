#include "ZNTVantoryProductEnabledStringValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

namespace {
QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}
} // namespace

using namespace ZNTVantoryValueTransformerReasons;

Value ZNTVantoryProductEnabledStringValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isNumber())
        raise(NotNumberShort, value);
    switch (value.toInt()) {
    case 1:
        return localized(QStringLiteral("ProductExportEnabled"));
    case 0:
        return localized(QStringLiteral("ProductExportDisabled"));
    case -1:
        return localized(QStringLiteral("ProductExportHidden"));
    default:
        return QString();
    }
}
