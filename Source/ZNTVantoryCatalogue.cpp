/*
 * Hands out ids, checks SKUs and coupon codes against the page, and builds new or duplicated
 * catalogue records. The checks scan the plug-in's products and settings tree, and the search for
 * a numbered copy runs on top of them. Duplicating changes a copy and leaves the source record as
 * it was. Nothing here adds a record to the page, so an SKU picked for a copy counts as used only
 * once the caller has added that copy.
 */
#include "ZNTVantoryCatalogue.h"

#include "ZNTVantory.h"
#include "ZNTVantoryIdCounter.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

namespace {
const QString kId = QStringLiteral("id");
const QString kSKU = QStringLiteral("SKU");
const QString kValues = QStringLiteral("values");
} // namespace

// ---------------------------------------------------------------------------------------------
// Ids and uniqueness checks of the plug-in object

qint64 ZNTVantory::nextId()
{
    return ZNTVantoryIdCounter::next();
}

void ZNTVantory::setHighestID(const Value &highest)
{
    // A page without a stored highest id passes a null value here, which leaves the counter alone.
    if (highest.isNumber())
        ZNTVantoryIdCounter::raiseTo(highest.toInt());
}

// Compares exactly, case included. The version that already holds the SKU counts too, so asking
// about an SKU in use answers false even for its owner.
bool ZNTVantory::isSKUUnique(const QString &sku) const
{
    if (!m_products)
        return true;
    for (const Value &item : *m_products) {
        const auto product = item.toObject<ZNTVantoryProduct>();
        if (!product)
            continue;
        for (const Value &version : *product->versions()) {
            const DictionaryPtr d = version.toDictionary();
            if (d && d->value(kSKU).isString() && d->value(kSKU).toString() == sku)
                return false;
        }
    }
    return true;
}

bool ZNTVantory::isCouponCodeUnique(const QString &couponCode) const
{
    if (!m_panels)
        return true;
    // A missing cart or cost list means that no code is taken.
    const ArrayPtr costs = m_panels->valueForKeyPath(QStringLiteral("JSON.cart.costs")).toArray();
    if (!costs)
        return true;
    for (const Value &cost : *costs) {
        const DictionaryPtr d = cost.toDictionary();
        if (d && d->value(QStringLiteral("couponCode")).isString() &&
            d->value(QStringLiteral("couponCode")).toString() == couponCode)
            return false;
    }
    return true;
}

namespace {

// The first of text-2, text-3, ... that `isUnique` accepts.
template <typename IsUnique> QString firstNumberedCopy(const QString &text, IsUnique isUnique)
{
    // The search ends because a page holds finitely many codes. No suffix is stripped: with
    // "TEE-2" taken, "TEE" becomes "TEE-3", while "TEE-2" itself becomes "TEE-2-2".
    for (qint64 n = 2;; ++n) {
        // One arg() call: a chained one would read "%1" inside the text as a placeholder.
        const QString candidate = QStringLiteral("%1-%2").arg(text, QString::number(n));
        if (isUnique(candidate))
            return candidate;
    }
}

} // namespace

QString ZNTVantory::duplicateSKUWithString(const QString &sku) const
{
    return firstNumberedCopy(sku, [this](const QString &candidate) { return isSKUUnique(candidate); });
}

QString ZNTVantory::duplicateCouponCodeWithString(const QString &couponCode) const
{
    return firstNumberedCopy(couponCode,
                             [this](const QString &candidate) { return isCouponCodeUnique(candidate); });
}

// ---------------------------------------------------------------------------------------------
// Model operations

ZNTVantoryProductPtr ZNTVantoryCatalogue::newProduct()
{
    return ZNTVantoryProduct::create();
}

ZNTVantoryProductPtr ZNTVantoryCatalogue::duplicateProduct(const ZNTVantoryProductPtr &product,
                                                           const ZNTVantory &plugin)
{
    if (!product)
        return nullptr;
    ZNTVantoryProductPtr copy = product->copy();
    for (const Value &version : *copy->versions()) {
        if (const DictionaryPtr d = version.toDictionary())
            d->setValue(plugin.duplicateSKUWithString(d->string(kSKU)), kSKU);
    }
    return copy;
}

DictionaryPtr ZNTVantoryCatalogue::newVersion()
{
    return ZNTVantoryProduct::defaultVersion();
}

DictionaryPtr ZNTVantoryCatalogue::duplicateVersion(const DictionaryPtr &version, const ZNTVantory &plugin)
{
    const DictionaryPtr copy = deepCopy(version);
    if (!copy)
        return nullptr;
    copy->setValue(ZNTVantory::nextId(), kId);
    copy->setValue(plugin.duplicateSKUWithString(copy->string(kSKU)), kSKU);
    return copy;
}

DictionaryPtr ZNTVantoryCatalogue::newOption()
{
    return ZNTVantoryProduct::defaultOption();
}

DictionaryPtr ZNTVantoryCatalogue::duplicateOption(const DictionaryPtr &option)
{
    const DictionaryPtr copy = deepCopy(option);
    // The null copy of a missing option passes through here unchanged, so it needs no check of its
    // own.
    renewOptionIds(copy);
    return copy;
}

void ZNTVantoryCatalogue::renewOptionIds(const DictionaryPtr &option)
{
    if (!option)
        return;
    // The ids are replaced in place; a caller that must keep the old record passes a copy, as
    // duplicateOption does.
    option->setValue(ZNTVantory::nextId(), kId);
    if (const ArrayPtr values = option->array(kValues)) {
        for (const Value &value : *values)
            if (const DictionaryPtr d = value.toDictionary())
                d->setValue(ZNTVantory::nextId(), kId);
    }
}

DictionaryPtr ZNTVantoryCatalogue::newOptionValue()
{
    return ZNTVantoryProduct::defaultOptionValue();
}

DictionaryPtr ZNTVantoryCatalogue::duplicateOptionValue(const DictionaryPtr &value)
{
    const DictionaryPtr copy = deepCopy(value);
    if (copy)
        copy->setValue(ZNTVantory::nextId(), kId);
    return copy;
}

DictionaryPtr ZNTVantoryCatalogue::deepCopy(const DictionaryPtr &record)
{
    if (!record)
        return nullptr;
    // The archive round trip copies nested records too, so new ids in a copied option leave the
    // source option's values unchanged.
    return KeyedArchive::deepCopy(record).toDictionary();
}
