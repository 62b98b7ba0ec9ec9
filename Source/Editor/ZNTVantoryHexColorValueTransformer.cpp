/*
 * Converts between stored hex text and a colour; null passes through as null both ways, and a
 * value of the wrong type is raised with its reason.
 */
#include "ZNTVantoryHexColorValueTransformer.h"

#include "NSColorAdditions.h"
#include "ZNTVantoryValueTransformerReasons.h"

using namespace ZNTVantoryValueTransformerReasons;

Value ZNTVantoryHexColorValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isString())
        raise(NotString, value);
    return Value(colorWithHexValue(value.toString()));
}

Value ZNTVantoryHexColorValueTransformer::reverseTransformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    const auto color = Color::fromValue(value);
    // The dereference below relies on raise not returning.
    if (!color)
        raise(NotColor, value);
    return hexValue(*color);
}
