#pragma once
// Whether an option set hides its values: its type is "cart".

#include "Platform/ValueTransformer.h"

class ZNTVantoryOptionSetTypeValuesHiddenValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName =
        QStringLiteral("ZNTVantoryOptionSetTypeValuesHiddenValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSNumber"); }
    Value transformedValue(const Value &value) const override;
};
