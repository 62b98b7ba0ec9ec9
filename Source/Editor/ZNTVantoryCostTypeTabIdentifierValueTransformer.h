#pragma once
// The tab that edits a cost of the given type.

#include "Platform/ValueTransformer.h"

class ZNTVantoryCostTypeTabIdentifierValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryCostTypeTabIdentifierValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSString"); }
    Value transformedValue(const Value &value) const override;
};
