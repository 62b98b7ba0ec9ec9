#pragma once
// The icon of a resource entry: a link for a typed address, a folder for a site resource.

#include "Platform/ValueTransformer.h"

class ZNTVantoryResourceIdentifierTypeValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName =
        QStringLiteral("ZNTVantoryResourceIdentifierTypeValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSString"); }
    Value transformedValue(const Value &value) const override;
};
