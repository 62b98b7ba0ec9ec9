/*
 * Looks up branches of the settings tree, builds the default records of the cart and the
 * blacklist, and copies existing ones. New and copied records come back unattached, so putting
 * them into the tree is left to the caller. The duplicate functions start from a deep copy and
 * then replace just what must differ from the original, the ids or the coupon code.
 */
#include "ZNTVantorySettings.h"

#include "ZNTVantory.h"
#include "ZNTVantoryCatalogue.h"
#include "ZNTVantoryDateFormat.h"
#include "ZNTVantoryProduct.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"

#include <algorithm>
#include <limits>

namespace {

QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

} // namespace

DictionaryPtr ZNTVantorySettings::branch(const DictionaryPtr &panels, const QString &name)
{
    return panels ? panels->dictionary(name) : nullptr;
}

DictionaryPtr ZNTVantorySettings::cart(const DictionaryPtr &panels)
{
    // A null tree or a missing JSON branch ends in null; nothing is created on the way, so callers
    // test the result before writing through it.
    const DictionaryPtr json = branch(panels, JSON);
    return json ? json->dictionary(Cart) : nullptr;
}

DictionaryPtr ZNTVantorySettings::optionSetRecord()
{
    // The arrays are made anew on each call: records are edited in place, so a shared array would
    // show one record's edits in the others.
    return Dictionary::create({
        {QStringLiteral("exportEnabled"), true},
        {QStringLiteral("name"), localized(QStringLiteral("DefaultOptionSetName"))},
        {QStringLiteral("type"), QStringLiteral("cart")},
        {QStringLiteral("values"), Array::create()},
        {QStringLiteral("optionSetOptions"), Array::create({ZNTVantoryProduct::defaultOption()})},
    });
}

DictionaryPtr ZNTVantorySettings::shippingRecord()
{
    return Dictionary::create({
        {QStringLiteral("name"), localized(QStringLiteral("DefaultShippingName"))},
        {QStringLiteral("mode"), QStringLiteral("fixed")},
        {QStringLiteral("type"), QStringLiteral("items")},
        {QStringLiteral("steps"), Array::create()},
        {QStringLiteral("freeOverAmountEnabled"), false},
        {QStringLiteral("freeOverAmount"), 100},
        {QStringLiteral("countries"), Array::create()},
    });
}

DictionaryPtr ZNTVantorySettings::costValidity(const QDateTime &now)
{
    // Formatted once, so start and end hold exactly the same text.
    const QString text = ZNTVantoryDateFormat::format(now);
    return Dictionary::create({
        {QStringLiteral("startEnabled"), false},
        {QStringLiteral("start"), text},
        {QStringLiteral("endEnabled"), false},
        {QStringLiteral("end"), text},
    });
}

DictionaryPtr ZNTVantorySettings::costRecord(const QDateTime &now)
{
    return Dictionary::create({
        {QStringLiteral("name"), localized(QStringLiteral("DefaultCostName"))},
        {QStringLiteral("mode"), QStringLiteral("fixed")},
        {QStringLiteral("validity"), costValidity(now)},
        {QStringLiteral("type"), QStringLiteral("cart")},
        {QStringLiteral("steps"), Array::create()},
        {QStringLiteral("values"), Array::create()},
        {QStringLiteral("price"), 0},
    });
}

qint64 ZNTVantorySettings::newStepValue(const ArrayPtr &steps)
{
    if (!steps || steps->isEmpty())
        return 10;
    qint64 largest = std::numeric_limits<qint64>::min();
    for (const Value &step : *steps) {
        const DictionaryPtr d = step.toDictionary();
        // An entry that is not a dictionary counts as 0, which the lower bound below then
        // outweighs.
        largest = std::max(largest, d ? d->value(QStringLiteral("value")).toInt() : 0);
    }
    // Steps 10 and 25 give 50. A single step 3 is raised to 5 and gives 10, so zero or negative
    // steps also lead to 10.
    return std::max<qint64>(largest, 5) * 2;
}

DictionaryPtr ZNTVantorySettings::stepRecord(const ArrayPtr &steps)
{
    return Dictionary::create({
        {QStringLiteral("value"), newStepValue(steps)},
        {QStringLiteral("price"), 0},
    });
}

DictionaryPtr ZNTVantorySettings::blacklistEntry()
{
    return Dictionary::create({
        {QStringLiteral("type"), QStringLiteral("email")},
        {QStringLiteral("value"), QStringLiteral("")},
        {QStringLiteral("notes"), QStringLiteral("")},
    });
}

DictionaryPtr ZNTVantorySettings::duplicateOptionSet(const DictionaryPtr &optionSet)
{
    const DictionaryPtr copy = ZNTVantoryCatalogue::deepCopy(optionSet);
    if (!copy)
        return nullptr;
    // The deep copy carries the original's ids, so they are renewed on the copy alone and the
    // original keeps its own. A set without an options list is returned as copied.
    if (const ArrayPtr options = copy->array(QStringLiteral("optionSetOptions")))
        for (const Value &option : *options)
            ZNTVantoryCatalogue::renewOptionIds(option.toDictionary());
    return copy;
}

DictionaryPtr ZNTVantorySettings::duplicateShipping(const DictionaryPtr &shipping)
{
    return ZNTVantoryCatalogue::deepCopy(shipping);
}

DictionaryPtr ZNTVantorySettings::duplicateCost(const DictionaryPtr &cost, const ZNTVantory &plugin)
{
    const DictionaryPtr copy = ZNTVantoryCatalogue::deepCopy(cost);
    // Two costs with one code: the coupon field refuses it, and the shop applies one of them.
    const QString code = copy ? copy->string(QStringLiteral("couponCode")) : QString();
    // A null copy yields an empty code as well, so this one test also keeps setValue from being
    // called on null.
    if (!code.isEmpty())
        copy->setValue(plugin.duplicateCouponCodeWithString(code), QStringLiteral("couponCode"));
    return copy;
}
