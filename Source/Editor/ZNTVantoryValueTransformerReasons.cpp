/*
 * Turns a value into the Cocoa class name it stands for and raises a reason text as an exception
 * with that name filled in.
 */
#include "ZNTVantoryValueTransformerReasons.h"

#include "Platform/Object.h"

namespace ZNTVantoryValueTransformerReasons {

QString valueClassName(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return QStringLiteral("nil");
    // All three kinds share one class name, so a reason text does not tell a boolean from a
    // number.
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Double:
        return QStringLiteral("NSNumber");
    case Value::Type::String:
        return QStringLiteral("NSString");
    case Value::Type::Date:
        return QStringLiteral("NSDate");
    case Value::Type::Data:
        return QStringLiteral("NSData");
    case Value::Type::Array:
        return QStringLiteral("NSMutableArray");
    case Value::Type::Dictionary:
        return QStringLiteral("NSMutableDictionary");
    case Value::Type::StyledText:
        return QStringLiteral("NSAttributedString");
    case Value::Type::Object:
        return value.toObject()->className();
    }
    return {};
}

void raise(const QString &reason, const Value &value)
{
    // The replacement edits the string in place, so it works on a copy and the shared reason
    // constant keeps its "%@" for the next call.
    QString text = reason;
    throw InternalInconsistencyException(text.replace(QLatin1String("%@"), valueClassName(value)));
}

} // namespace ZNTVantoryValueTransformerReasons
