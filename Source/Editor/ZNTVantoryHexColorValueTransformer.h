#pragma once
// A colour setting stored as "#rrggbb" text and the colour a colour well shows.

#include "Platform/ValueTransformer.h"

class ZNTVantoryHexColorValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryHexColorValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSColor"); }
    bool allowsReverseTransformation() const override { return true; }
    Value transformedValue(const Value &value) const override;
    Value reverseTransformedValue(const Value &value) const override;
};
