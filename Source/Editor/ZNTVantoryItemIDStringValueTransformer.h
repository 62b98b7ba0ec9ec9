#pragma once
// The tool tip of an item's id: the localized label, ": " and the id.

#include "Platform/ValueTransformer.h"

class ZNTVantoryItemIDStringValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryItemIDStringValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSString"); }
    Value transformedValue(const Value &value) const override;
};
