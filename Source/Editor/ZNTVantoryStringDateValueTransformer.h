#pragma once
// A cost's validity time as text ("yyyy-MM-dd HH:mm", local time) and the date a date picker
// shows.

#include "Platform/Formatter.h"
#include "Platform/ValueTransformer.h"

class ZNTVantoryStringDateValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryStringDateValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSDate"); }
    // A new formatter at every call, set only to the format "yyyy-MM-dd HH:mm".
    static DateFormatter dateFormatter();

    bool allowsReverseTransformation() const override { return true; }
    // None when the text does not have the format.
    Value transformedValue(const Value &value) const override;
    // Seconds are dropped.
    Value reverseTransformedValue(const Value &value) const override;
};
