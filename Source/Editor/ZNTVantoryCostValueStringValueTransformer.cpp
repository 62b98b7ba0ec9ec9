#include "ZNTVantoryCostValueStringValueTransformer.h"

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

Value ZNTVantoryCostValueStringValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isNumber())
        raise(NotNumberShort, value);
    // Read in single precision, like the stored cost fields.
    const float amount = float(value.toDouble());
    if (amount > 0)
        return localized(QStringLiteral("CostResult"));
    if (amount < 0)
        return localized(QStringLiteral("DiscountResult"));
    return localized(QStringLiteral("NoneResult"));
}
