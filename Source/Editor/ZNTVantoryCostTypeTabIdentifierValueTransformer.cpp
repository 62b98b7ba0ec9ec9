/*
 * Maps a cost's type to a tab identifier: "cart" gives "empty", while "total", "weight" and
 * "items" give "steps".
 */
#include "ZNTVantoryCostTypeTabIdentifierValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

using namespace ZNTVantoryValueTransformerReasons;

Value ZNTVantoryCostTypeTabIdentifierValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isString())
        raise(NotStringShort, value);
    const QString type = value.toString();
    if (type == QLatin1String("cart"))
        return QStringLiteral("empty");
    if (type == QLatin1String("total") || type == QLatin1String("weight") || type == QLatin1String("items"))
        return QStringLiteral("steps");
    // Any other string ends here, the empty one included, so an unknown type still gets a tab.
    return QStringLiteral("values");
}
