#pragma once
// Value transformers convert between stored values and what a control shows; they are
// registered by name so that declared bindings can find them.

#include "Value.h"

#include <QHash>

#include <memory>
#include <stdexcept>

// The internal-inconsistency error a transformer raises for a value of the wrong class.
class InternalInconsistencyException final : public std::runtime_error {
public:
    explicit InternalInconsistencyException(const QString &reason)
        : std::runtime_error(reason.toStdString())
        , m_reason(reason)
    {}
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;
    virtual Value transformedValue(const Value &value) const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    virtual Value reverseTransformedValue(const Value &value) const
    {
        Q_UNUSED(value);
        return {};
    }
};
using ValueTransformerPtr = std::shared_ptr<ValueTransformer>;

class ValueTransformerRegistry final {
public:
    static ValueTransformerRegistry &shared();
    // A later registration under the same name replaces the earlier one.
    void setValueTransformer(ValueTransformerPtr transformer, const QString &name);
    ValueTransformerPtr valueTransformer(const QString &name) const;

private:
    QHash<QString, ValueTransformerPtr> m_transformers;
};
