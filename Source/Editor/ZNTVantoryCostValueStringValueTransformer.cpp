/*
 * Turns the sign of a number into localized text: 12.5 looks up CostResult, -3 DiscountResult and
 * 0 NoneResult, while null stays null.
 */
#include "ZNTVantoryCostValueStringValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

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
        return ZNTVantory::bundle().localizedString(QStringLiteral("CostResult"));
    if (amount < 0)
        return ZNTVantory::bundle().localizedString(QStringLiteral("DiscountResult"));
    // Also reached by amounts too small for a float: 1e-50 becomes 0 in the cast above.
    return ZNTVantory::bundle().localizedString(QStringLiteral("NoneResult"));
}
