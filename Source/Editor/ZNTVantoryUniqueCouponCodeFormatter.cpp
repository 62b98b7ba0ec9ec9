/*
 * Normalizes an entered code before testing it, so the uniqueness check and the result use the
 * same spelling. Blank is reported ahead of duplicate, and the result is written only on success.
 */
#include "ZNTVantoryUniqueCouponCodeFormatter.h"

#include "ZNTVantoryNonBlankStringFormatter.h"

#include "Source/ZNTVantory.h"

QString ZNTVantoryUniqueCouponCodeFormatter::normalizedCode(const QString &string)
{
    // Trimming first keeps outer blanks from becoming hyphens: " spring  sale " gives
    // SPRING--SALE, one hyphen for each inner blank.
    QString code = string.trimmed();
    code.replace(u' ', u'-');
    return code.toUpper();
}

QString ZNTVantoryUniqueCouponCodeFormatter::stringForObjectValue(const Value &value) const
{
    return value.isString() ? value.toString() : QString();
}

bool ZNTVantoryUniqueCouponCodeFormatter::getObjectValue(Value *object, const QString &string,
                                                         QString *errorDescription) const
{
    const QString code = normalizedCode(string);
    if (code.isEmpty()) {
        if (errorDescription)
            *errorDescription =
                ZNTVantoryNonBlankStringFormatter::localizedError(QStringLiteral("BlankFieldError"));
        return false;
    }
    if (!m_parentPlugin || !m_parentPlugin->isCouponCodeUnique(code)) {
        if (errorDescription)
            *errorDescription =
                ZNTVantoryNonBlankStringFormatter::localizedError(QStringLiteral("NonUniqueCouponCodeError"));
        return false;
    }
    // A null object makes the call a check only.
    if (object)
        *object = code;
    return true;
}
