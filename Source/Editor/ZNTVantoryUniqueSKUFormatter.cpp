/*
 * Adds a uniqueness check to the inherited blank check and trimming, which run first.
 */
#include "ZNTVantoryUniqueSKUFormatter.h"

#include "Source/ZNTVantory.h"

bool ZNTVantoryUniqueSKUFormatter::getObjectValue(Value *object, const QString &string,
                                                  QString *errorDescription) const
{
    // The base writes into a local, so the caller's object stays unchanged when the SKU is refused
    // as not unique.
    Value trimmed;
    if (!ZNTVantoryNonBlankStringFormatter::getObjectValue(&trimmed, string, errorDescription))
        return false;
    if (!m_parentPlugin || !m_parentPlugin->isSKUUnique(trimmed.toString())) {
        if (errorDescription)
            *errorDescription = localizedError(QStringLiteral("NonUniqueSKUError"));
        return false;
    }
    if (object)
        *object = trimmed;
    return true;
}
