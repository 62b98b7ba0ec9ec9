#pragma once
// The internal-inconsistency reasons the editor's value transformers raise for a value of the
// wrong class, and the class name they report for a value.

#include "Platform/ValueTransformer.h"

namespace ZNTVantoryValueTransformerReasons {
inline const QString NotString = QStringLiteral(
    "Vantory: Value is not kind of class NSString.  No idea what to do. (Value is an instance of %@).");
inline const QString NotStringShort = QStringLiteral(
    "Vantory: Value is not kind of class NSString. No idea what to do. (Value is an instance of %@).");
inline const QString NotNumberShort = QStringLiteral(
    "Vantory: Value is not kind of class NSNumber. No idea what to do. (Value is an instance of %@).");
inline const QString NotNumber = QStringLiteral(
    "Vantory: Value is not kind of class NSNumber.  No idea what to do. (Value is an instance of %@).");
inline const QString NotColor = QStringLiteral(
    "Vantory: Value is not kind of class NSColor.  No idea what to do. (Value is an instance of %@).");
inline const QString NotDictionary = QStringLiteral(
    "Vantory: Value is not kind of class NSDictionary.  No idea what to do. (Value is an instance of %@).");
inline const QString NotDate = QStringLiteral(
    "Vantory: Value is not kind of class NSDate.  No idea what to do. (Value is an instance of %@).");

// "NSString", "NSNumber", "NSDate", ... or an object's class name.
QString valueClassName(const Value &value);
// Raises the reason with the value's class name in place of "%@".
[[noreturn]] void raise(const QString &reason, const Value &value);
} // namespace ZNTVantoryValueTransformerReasons
