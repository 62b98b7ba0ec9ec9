#pragma once
// The tab that edits an option of the given type.

#include "Platform/ValueTransformer.h"

class ZNTVantoryOptionTypeTabIdentifierValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName =
        QStringLiteral("ZNTVantoryOptionTypeTabIdentifierValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSString"); }
    Value transformedValue(const Value &value) const override;
};
