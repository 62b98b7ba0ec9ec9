/*
 * Maps an option's type to the identifier of its tab. Null stays null, and a value that is not
 * text is raised as an error.
 */
#include "ZNTVantoryOptionTypeTabIdentifierValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

using namespace ZNTVantoryValueTransformerReasons;

Value ZNTVantoryOptionTypeTabIdentifierValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isString())
        raise(NotString, value);
    const QString type = value.toString();
    if (type == QLatin1String("checkbox") || type == QLatin1String("select") ||
        type == QLatin1String("radio"))
        return QStringLiteral("values");
    if (type == QLatin1String("number"))
        return QStringLiteral("minmax");
    if (type == QLatin1String("date"))
        return QStringLiteral("date");
    // Other types, the empty text included, get this tab, so a new type that needs an editor must
    // be added above.
    return QStringLiteral("empty");
}
