#pragma once
// Stand-ins for the Tessaro shop plug-in: its page plug-in `TillboxPlugin` and the objects it
// holds (products, attributes, choices). Both are read by key only, the way the foreign
// plug-in's objects are: reading a key an object does not hold fails with an error text,
// where value() would quietly answer null.

#include "RWAbstractPlugin.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A key-read object of the other plug-in.
class TillboxObject : public Object {
public:
    static inline const QString ClassName = QStringLiteral("TillboxObject");

    QString className() const override { return ClassName; }
    Value value(const QString &key) const override { return m_values.value(key); }
    void setValue(const Value &value, const QString &key) override;

    bool hasKey(const QString &key) const { return m_values.contains(key); }
    // The value, or nothing with `error` set when the object holds no such key.
    std::optional<Value> readValue(const QString &key, QString *error) const;

private:
    QHash<QString, Value> m_values;
};

using TillboxObjectPtr = std::shared_ptr<TillboxObject>;

class TillboxPlugin final : public RWAbstractPlugin {
public:
    static inline const QString ClassName = QStringLiteral("TillboxPlugin");
    static inline const QString GetProductsSelector = QStringLiteral("getProducts");
    static inline const QString ProductsSelector = QStringLiteral("products");

    // Newer versions of the plug-in keep their products under "_products" and answer
    // getProducts, older ones under "products" and answer products.
    enum class Accessor { GetProducts, Products, None };

    explicit TillboxPlugin(Accessor accessor = Accessor::GetProducts);

    // Registers the class name, so that pages can be searched for it.
    static void registerClass();

    QString className() const override { return ClassName; }
    Value value(const QString &key) const override { return m_values.value(key); }
    void setValue(const Value &value, const QString &key) override;
    std::optional<Value> readValue(const QString &key, QString *error) const;

    bool respondsToSelector(const QString &selector) const;

private:
    Accessor m_accessor;
    QHash<QString, Value> m_values;
};

using TillboxPluginPtr = std::shared_ptr<TillboxPlugin>;
