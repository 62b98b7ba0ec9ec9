/*
 * Converts between date text and dates in both directions, passing null through and raising on a
 * value of the wrong type.
 */
#include "ZNTVantoryStringDateValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

#include "Source/ZNTVantoryDateFormat.h"

using namespace ZNTVantoryValueTransformerReasons;

DateFormatter ZNTVantoryStringDateValueTransformer::dateFormatter()
{
    return DateFormatter(ZNTVantoryDateFormat::Format);
}

Value ZNTVantoryStringDateValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isString())
        raise(NotString, value);
    // Text that does not parse becomes a null value; only a non-string raises.
    const QDateTime date = dateFormatter().dateFromString(value.toString());
    return date.isValid() ? Value(date) : Value();
}

Value ZNTVantoryStringDateValueTransformer::reverseTransformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isDate())
        raise(NotDate, value);
    // 14:07:59 is written as 14:07, so a round trip loses the 59 seconds.
    return dateFormatter().stringFromDate(value.toDate());
}
