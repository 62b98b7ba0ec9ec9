#pragma once
// A version's delivery record and the tag of its pop-up item: 10 shipped only, 20 neither,
// 30 digital only, 40 shipped and digital.

#include "Platform/ValueTransformer.h"

class ZNTVantoryDeliveryDictionaryTagValueTransformer final : public ValueTransformer {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryDeliveryDictionaryTagValueTransformer");
    static QString transformedValueClass() { return QStringLiteral("NSNumber"); }
    bool allowsReverseTransformation() const override { return true; }
    Value transformedValue(const Value &value) const override;
    // A new record with exactly "shipping" and "digital"; none for an unknown tag.
    Value reverseTransformedValue(const Value &value) const override;
};
