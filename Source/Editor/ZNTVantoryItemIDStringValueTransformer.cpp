/*
 * Joins the localized label and the value into one text, with "(null)" standing in for a null
 * value.
 */
#include "ZNTVantoryItemIDStringValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

Value ZNTVantoryItemIDStringValueTransformer::transformedValue(const Value &value) const
{
    const QString text = value.isNull() ? QStringLiteral("(null)") : value.toString();
    // The two-argument arg() fills both places in one pass, so a "%1" inside the label stays
    // untouched.
    return QStringLiteral("%1: %2").arg(ZNTVantory::bundle().localizedString(QStringLiteral("ItemIDTooltip")),
                                        text);
}
