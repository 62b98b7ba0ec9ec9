/*
 * Picks the link symbol for the exact text "URL"; anything else, null and "url" included, gets the
 * folder.
 */
#include "ZNTVantoryResourceIdentifierTypeValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

Value ZNTVantoryResourceIdentifierTypeValueTransformer::transformedValue(const Value &value) const
{
    if (value.isString() && value.toString() == QLatin1String("URL"))
        return QStringLiteral("\U0001F517");
    return QStringLiteral("\U0001F4C2");
}
