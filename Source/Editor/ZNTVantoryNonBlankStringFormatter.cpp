/*
 * Turns a text value into field text and typed text back into a stored value, trimming it first,
 * so an entry of blanks counts as empty and is refused with a localized message.
 */
#include "ZNTVantoryNonBlankStringFormatter.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

QString ZNTVantoryNonBlankStringFormatter::stringForObjectValue(const Value &value) const
{
    return value.isString() ? value.toString() : QString();
}

bool ZNTVantoryNonBlankStringFormatter::getObjectValue(Value *object, const QString &string,
                                                       QString *errorDescription) const
{
    const QString trimmed = string.trimmed();
    if (trimmed.isEmpty()) {
        if (errorDescription)
            *errorDescription = localizedError(QStringLiteral("BlankFieldError"));
        return false;
    }
    // Both output pointers may be null; without an object the call only checks the entry.
    if (object)
        *object = trimmed;
    return true;
}

QString ZNTVantoryNonBlankStringFormatter::localizedError(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}
