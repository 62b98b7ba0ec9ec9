#pragma once
// Whether a cost value is a cost, a discount or nothing, as localized text.

#include "Platform/ValueTransformer.h"

class ZNTVantoryCostValueStringValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryCostValueStringValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSString"); }
    Value transformedValue(const Value &value) const override;
};
