#pragma once
// The localized text of a product's export state (1 exported, 0 not, -1 hidden).

#include "Platform/ValueTransformer.h"

class ZNTVantoryProductEnabledStringValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryProductEnabledStringValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSString"); }
    Value transformedValue(const Value &value) const override;
};
