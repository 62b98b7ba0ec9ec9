#pragma once
// Whether a resource entry's address can be typed: its identifier is "URL".

#include "Platform/ValueTransformer.h"

class ZNTVantoryResourceIdentifierEditableValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName =
        QStringLiteral("ZNTVantoryResourceIdentifierEditableValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSNumber"); }
    Value transformedValue(const Value &value) const override;
};
