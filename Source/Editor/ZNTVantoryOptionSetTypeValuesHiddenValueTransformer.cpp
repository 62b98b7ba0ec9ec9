/*
 * Answers true for the type "cart" and false for other text; null stays null rather than becoming
 * false, and a value of another kind is raised as an error.
 */
#include "ZNTVantoryOptionSetTypeValuesHiddenValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

using namespace ZNTVantoryValueTransformerReasons;

Value ZNTVantoryOptionSetTypeValuesHiddenValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isString())
        raise(NotString, value);
    return value.toString() == QLatin1String("cart");
}
