#pragma once
// Shared fixtures of the model tests: a product with every kind of record, raw archives in
// older layouts, and the editor's branch creation around the editor-time migration.

#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Platform/Object.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace ModelFixtures {

// A product with two versions (SKUs `skuA`, `skuB`), one option with two values, resources,
// categories, tags, styled text and a page address.
ZNTVantoryProductPtr fullProduct(const QString &skuA = "A", const QString &skuB = "B");

// Writes an object of any class name with exactly the given fields, as an older version of
// the plug-in would have archived it.
class RawObject final : public Object {
public:
    RawObject(QString name, QList<QPair<QString, Value>> fields)
        : m_name(std::move(name))
        , m_fields(std::move(fields))
    {}
    QString className() const override { return m_name; }
    void encodeWithCoder(KeyedArchiver &coder) const override;

private:
    QString m_name;
    QList<QPair<QString, Value>> m_fields;
};

// Archive data of one raw object under "root".
QByteArray rawArchive(const QString &className, const QList<QPair<QString, Value>> &fields);

// What the content view does while loading, around the editor-time migration: creates the
// missing branches, generated groups and cart, migrates, then makes the missing cart lists.
void simulateEditorLoad(ZNTVantory &plugin);

// Archives the plug-in and decodes the archive again; none when refused or failed.
ZNTVantoryPtr saveAndReopen(const ZNTVantoryPtr &plugin, QByteArray *data = nullptr);
ZNTVantoryPtr open(const QByteArray &data, QString *error = nullptr);

} // namespace ModelFixtures
