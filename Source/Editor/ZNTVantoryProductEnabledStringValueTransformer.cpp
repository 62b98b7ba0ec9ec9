/*
 * Turns an export state into localized text for display. Null stays null, and a value that is not
 * a number goes to raise() with the reason before the switch reads it.
 */
#include "ZNTVantoryProductEnabledStringValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

using namespace ZNTVantoryValueTransformerReasons;

Value ZNTVantoryProductEnabledStringValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isNumber())
        raise(NotNumberShort, value);
    switch (value.toInt()) {
    case 1:
        return ZNTVantory::bundle().localizedString(QStringLiteral("ProductExportEnabled"));
    case 0:
        return ZNTVantory::bundle().localizedString(QStringLiteral("ProductExportDisabled"));
    case -1:
        return ZNTVantory::bundle().localizedString(QStringLiteral("ProductExportHidden"));
    // Other numbers, such as 2, give an empty text instead of an error.
    default:
        return QString();
    }
}
