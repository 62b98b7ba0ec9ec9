#include "ZNTVantoryItemIDStringValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

namespace {
QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}
} // namespace

Value ZNTVantoryItemIDStringValueTransformer::transformedValue(const Value &value) const
{
    const QString text = value.isNull() ? QStringLiteral("(null)") : value.toString();
    return QStringLiteral("%1: %2").arg(localized(QStringLiteral("ItemIDTooltip")), text);
}
