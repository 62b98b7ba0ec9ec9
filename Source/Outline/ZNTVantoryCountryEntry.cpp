/*
 * Converts between country tree nodes and the dictionaries they are saved as. Writing goes through
 * countryEntry() for each country and then sortedByName() for the list; reading goes through
 * savedState() and takeRates(), which the caller applies to a node it has already looked up.
 */
#include "ZNTVantoryCountryEntry.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "ZNTVantoryCountryHandlerNode.h"

#include <algorithm>

namespace ZNTVantoryCountryEntry {

namespace {

// Shared by countries and states. The node's state number is written unchanged, so a mixed country
// keeps its mixed value for savedState() to read back.
DictionaryPtr entryForNode(const ZNTVantoryCountryHandlerNode &node, bool fullForm)
{
    DictionaryPtr entry = Dictionary::create();
    if (fullForm)
        entry->setValue(node.state(), EnabledKey);
    entry->setValue(node.name(), NameKey);
    entry->setValue(node.code(), CodeKey);
    entry->setValue(node.taxRate(), TaxesKey);
    entry->setValue(node.taxRate2(), Taxes2Key);
    entry->setValue(node.taxRate3(), Taxes3Key);
    return entry;
}

// A rate saved as text, such as "19", counts as missing here and is not converted.
Value savedRate(const Dictionary &entry, const QString &key)
{
    const Value rate = entry.value(key);
    return rate.isNumber() ? rate : Value();
}

} // namespace

DictionaryPtr countryEntry(const ZNTVantoryCountryHandlerNode &country, bool fullForm)
{
    DictionaryPtr entry = entryForNode(country, fullForm);
    ArrayPtr states = Array::create();
    for (size_t i = 0; i < country.childCount(); ++i) {
        const ZNTVantoryCountryHandlerNode &state = *country.childAt(i);
        if (fullForm || state.state() == ZNTVantoryCountryHandlerNode::StateOn)
            states->append(entryForNode(state, fullForm));
    }
    // A country with no listed states gets no "states" key at all, so readers must expect it to be
    // absent.
    if (!states->isEmpty())
        entry->setValue(states, StatesKey);
    return entry;
}

ArrayPtr sortedByName(QList<DictionaryPtr> entries)
{
    // The stable sort keeps entries with equal names in the order they came in. Comparing by
    // character values puts "Zypern" before "Ägypten".
    std::stable_sort(entries.begin(), entries.end(), [](const DictionaryPtr &a, const DictionaryPtr &b) {
        return a->string(NameKey) < b->string(NameKey);
    });
    QList<Value> values;
    values.reserve(entries.size());
    for (const DictionaryPtr &entry : entries)
        values.append(entry);
    return Array::fromList(values);
}

int savedState(const Dictionary &entry)
{
    const qint64 state = entry.value(EnabledKey).toInt();
    if (state == ZNTVantoryCountryHandlerNode::StateMixed)
        return ZNTVantoryCountryHandlerNode::StateMixed;
    // Numbers other than 0 and the mixed value, for example 2, count as on.
    return state == 0 ? ZNTVantoryCountryHandlerNode::StateOff : ZNTVantoryCountryHandlerNode::StateOn;
}

void takeRates(ZNTVantoryCountryHandlerNode &node, const Dictionary &entry)
{
    node.setTaxRate(savedRate(entry, TaxesKey));
    const Value rate2 = savedRate(entry, Taxes2Key);
    node.setTaxRate2(rate2.isNull() ? Value(0) : rate2);
    const Value rate3 = savedRate(entry, Taxes3Key);
    node.setTaxRate3(rate3.isNull() ? Value(0) : rate3);
}

} // namespace ZNTVantoryCountryEntry
