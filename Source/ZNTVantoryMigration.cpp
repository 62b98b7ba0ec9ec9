#include "ZNTVantoryMigration.h"

#include "ZNTVantory.h"
#include "ZNTVantoryProduct.h"
#include "ZNTVantorySettings.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

namespace S = ZNTVantorySettings;

namespace {

const QString kExportEnabled = QStringLiteral("exportEnabled");
const QString kOptionSetOptions = QStringLiteral("optionSetOptions");

DictionaryPtr dictionaryAt(const DictionaryPtr &root, const QString &keyPath)
{
    return root ? root->valueForKeyPath(keyPath).toDictionary() : nullptr;
}

template <typename F> void forEachRecord(const ArrayPtr &records, F f)
{
    if (!records)
        return;
    for (const Value &record : *records)
        if (const DictionaryPtr d = record.toDictionary())
            f(d);
}

// The dictionary under `key`, created when the key is missing; none when something else is
// stored there.
DictionaryPtr ensureDictionary(const DictionaryPtr &parent, const QString &key)
{
    const Value existing = parent->value(key);
    if (!existing.isNull())
        return existing.toDictionary();
    auto created = Dictionary::create();
    parent->setValue(created, key);
    return created;
}

void flattenConfig(const DictionaryPtr &panels)
{
    const DictionaryPtr rw = panels->dictionary(S::RW);
    const DictionaryPtr config = dictionaryAt(panels, QStringLiteral("PHP.config"));
    const ArrayPtr oldKeys = rw ? rw->array(S::OldConfigKeys) : nullptr;
    if (config && oldKeys) {
        for (const Value &k : *oldKeys) {
            const QString sectionKey = k.toString();
            const DictionaryPtr section = config->dictionary(sectionKey);
            if (!section)
                continue; // a flat value stays where it is
            const QMap<QString, Value> entries = section->items();
            config->removeValue(sectionKey);
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                config->setValue(it.value(), it.key());
        }
    }
    if (rw)
        rw->removeValue(S::OldConfigKeys);
}

void movePaymentMethods(const DictionaryPtr &panels)
{
    const DictionaryPtr json = panels->dictionary(S::JSON);
    if (!json)
        return;
    const DictionaryPtr settings = json->dictionary(S::Settings);
    const DictionaryPtr flat = settings ? settings->dictionary(S::Payment) : nullptr;
    const DictionaryPtr payment = ensureDictionary(json, S::Payment);
    if (!payment)
        return;
    const DictionaryPtr paypal = ensureDictionary(payment, QStringLiteral("paypal"));
    const DictionaryPtr order = ensureDictionary(payment, QStringLiteral("order"));
    // No structured binding: the lambda below captures the target, which clang accepts
    // only from version 16 for a binding.
    for (const auto &method :
         {std::pair{paypal, QStringLiteral("paypal")}, std::pair{order, QStringLiteral("order")}}) {
        const DictionaryPtr &target = method.first;
        const QString &prefix = method.second;
        if (!target)
            continue;
        const auto take = [&](const QString &to, const QString &from) {
            target->setValue(flat ? flat->value(from) : Value(), to);
        };
        take(QStringLiteral("enable"), prefix);
        take(QStringLiteral("name"), prefix + QStringLiteral("Name"));
        take(QStringLiteral("commission"), prefix + QStringLiteral("Commission"));
        take(QStringLiteral("commissionMode"), prefix + QStringLiteral("CommissionMode"));
        take(QStringLiteral("countries"), prefix + QStringLiteral("Countries"));
    }
    if (settings)
        settings->removeValue(S::Payment);

    const QString sandboxKey = QStringLiteral("VT_PAYPAL_USE_SANDBOX");
    const DictionaryPtr config = dictionaryAt(panels, QStringLiteral("PHP.config"));
    if (paypal)
        paypal->setValue(config ? config->value(sandboxKey) : Value(), QStringLiteral("sandbox"));
    if (config)
        config->removeValue(sandboxKey);
}

void moveCartLists(const DictionaryPtr &panels)
{
    const DictionaryPtr settings = dictionaryAt(panels, QStringLiteral("JSON.settings"));
    const DictionaryPtr cart = S::cart(panels);
    if (!settings || !cart)
        return;
    for (const QString &list : {S::Costs, S::Shipping, S::OptionSets}) {
        const Value moved = settings->value(list);
        if (moved.isNull())
            continue; // keep whatever the cart holds
        cart->setValue(moved, list);
        settings->removeValue(list);
        if (list != S::OptionSets)
            continue;
        forEachRecord(moved.toArray(), [](const DictionaryPtr &set) {
            const QString setOptions = QStringLiteral("setOptions");
            if (set->contains(setOptions)) {
                set->setValue(set->value(setOptions), kOptionSetOptions);
                set->removeValue(setOptions);
            }
            set->setValue(true, kExportEnabled);
        });
    }
}

void splitDateNames(const DictionaryPtr &panels)
{
    const DictionaryPtr rw = panels->dictionary(S::RW);
    const DictionaryPtr old = rw ? rw->dictionary(S::OldDateTime) : nullptr;
    const DictionaryPtr dateTime = dictionaryAt(panels, QStringLiteral("JSON.localization.dateTime"));
    if (old && dateTime) {
        for (const QString &key : {QStringLiteral("months"), QStringLiteral("weekdays")}) {
            const Value names = old->value(key);
            if (names.isString())
                dateTime->setValue(Array::fromStrings(names.toString().split(QLatin1Char(','))), key);
        }
    }
    if (rw)
        rw->removeValue(S::OldDateTime);
}

} // namespace

quint64 ZNTVantoryMigration::savingVersion(const DictionaryPtr &panels)
{
    return panels ? panels->valueForKeyPath(QStringLiteral("RW.savingVersion")).toUInt() : 0;
}

void ZNTVantoryMigration::migrateOnDecode(quint64 layout, const ArrayPtr &products,
                                          const DictionaryPtr &panels)
{
    if (layout <= 1)
        migrateLayoutOneOnDecode(products, panels);
    if (layout <= 2)
        migrateLayoutTwo(products);
    if (layout <= 3)
        migrateLayoutThree(panels);
}

void ZNTVantoryMigration::migrateLayoutOneOnDecode(const ArrayPtr &products, const DictionaryPtr &panels)
{
    if (const DictionaryPtr rw = panels ? panels->dictionary(S::RW) : nullptr) {
        const DictionaryPtr config = dictionaryAt(panels, QStringLiteral("PHP.config"));
        rw->setValue(config ? Value(Array::fromStrings(config->keys())) : Value(), S::OldConfigKeys);
        const DictionaryPtr dateTime = dictionaryAt(panels, QStringLiteral("JSON.localization.dateTime"));
        rw->setValue(dateTime ? Value(dateTime->deepCopy()) : Value(), S::OldDateTime);
    }
    if (products) {
        for (const Value &item : *products)
            if (const auto product = item.toObject<ZNTVantoryProduct>())
                product->setExportState(1);
    }
    const DictionaryPtr cart = S::cart(panels);
    forEachRecord(cart ? cart->array(S::OptionSets) : nullptr,
                  [](const DictionaryPtr &set) { set->setValue(true, kExportEnabled); });
}

void ZNTVantoryMigration::migrateLayoutTwo(const ArrayPtr &products)
{
    if (!products)
        return;
    const QString shipping = QStringLiteral("shipping");
    const QString delivery = QStringLiteral("delivery");
    for (const Value &item : *products) {
        const auto product = item.toObject<ZNTVantoryProduct>();
        if (!product)
            continue;
        forEachRecord(product->versions(), [&](const DictionaryPtr &version) {
            // A page saved again before its editor loaded is decoded from its old layout once
            // more; versions that already have their delivery keep it.
            if (!version->contains(shipping) && version->dictionary(delivery))
                return;
            auto record = Dictionary::create({{QStringLiteral("digital"), 0}});
            record->setValue(version->value(shipping), shipping);
            version->setValue(record, delivery);
            version->removeValue(shipping);
        });
    }
}

void ZNTVantoryMigration::migrateLayoutThree(const DictionaryPtr &panels)
{
    const DictionaryPtr cart = S::cart(panels);
    if (!cart)
        return;
    const QString options = QStringLiteral("options");
    forEachRecord(cart->array(S::OptionSets), [&](const DictionaryPtr &set) {
        if (!set->contains(options) && set->contains(kOptionSetOptions))
            return; // already in the current layout
        set->setValue(set->value(options), kOptionSetOptions);
        set->removeValue(options);
    });
}

bool ZNTVantoryMigration::isEditorMigrationPending(const ZNTVantory &plugin)
{
    return plugin.openingSaving() && plugin.panels() && savingVersion(plugin.panels()) <= 1;
}

bool ZNTVantoryMigration::migrateOnEditorLoad(ZNTVantory &plugin)
{
    if (!isEditorMigrationPending(plugin))
        return false;
    const DictionaryPtr panels = plugin.panels();
    ensureDictionary(panels, S::RW);
    migrateLayoutOneInEditor(panels);
    return true;
}

void ZNTVantoryMigration::migrateLayoutOneInEditor(const DictionaryPtr &panels)
{
    if (!panels)
        return;
    flattenConfig(panels);
    movePaymentMethods(panels);
    moveCartLists(panels);
    splitDateNames(panels);
    // Both halves have run: the tree is in the current layout, which also tells the archive
    // that nothing is pending any more.
    if (const DictionaryPtr rw = panels->dictionary(S::RW))
        rw->setValue(S::CurrentSavingVersion, S::SavingVersion);
}
