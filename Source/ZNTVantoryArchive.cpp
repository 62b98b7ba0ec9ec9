// The plug-in's page archive: what a shop page writes into the host's document and how it is
// read back, migrated from the older layouts, or refused when it is newer.

#include "ZNTVantory.h"
#include "ZNTVantoryIdCounter.h"
#include "ZNTVantoryMigration.h"
#include "ZNTVantoryProduct.h"
#include "ZNTVantorySettings.h"

#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

namespace {
const QString kIsValidInstance = QStringLiteral("isValidInstance");
const QString kPanels = QStringLiteral("panels");
const QString kProducts = QStringLiteral("products");
} // namespace

void ZNTVantory::encodeWithCoder(KeyedArchiver &coder) const
{
    RWAbstractPlugin::encodeWithCoder(coder);

    if (const DictionaryPtr rw = m_panels ? m_panels->dictionary(ZNTVantorySettings::RW) : nullptr) {
        const std::optional<qint64> highest = ZNTVantoryIdCounter::current();
        rw->setValue(highest ? Value(*highest) : Value(), ZNTVantorySettings::HighestID);
        // A page from layout 1 whose editor has not loaded yet keeps its stored layout, so
        // that the editor-time half of its migration still runs when it is reopened.
        if (!ZNTVantoryMigration::isEditorMigrationPending(*this))
            rw->setValue(ZNTVantorySettings::CurrentSavingVersion, ZNTVantorySettings::SavingVersion);
    }

    coder.encodeBool(m_isValidInstance, kIsValidInstance);
    coder.encodeObject(m_panels, kPanels);
    coder.encodeObject(m_products, kProducts);
}

std::shared_ptr<ZNTVantory> ZNTVantory::initWithCoder(KeyedUnarchiver &coder)
{
    // Tell a damaged or foreign archive from a page: the tree is a dictionary and the
    // catalogue an array of products.
    const Value panels = coder.decodeObject(kPanels);
    const Value products = coder.decodeObject(kProducts);
    if ((!panels.isNull() && !panels.isDictionary()) || (!products.isNull() && !products.isArray())) {
        coder.failWithError(QStringLiteral("The shop page's archive is damaged."));
        return nullptr;
    }
    if (const ArrayPtr list = products.toArray()) {
        for (const Value &item : *list) {
            if (!item.toObject<ZNTVantoryProduct>()) {
                coder.failWithError(
                    QStringLiteral("The shop page's archive holds something other than products."));
                return nullptr;
            }
        }
    }

    auto plugin = std::make_shared<ZNTVantory>(Private{});
    plugin->m_openingSaving = true;
    plugin->m_isValidInstance =
        coder.containsValueForKey(kIsValidInstance) ? coder.decodeBool(kIsValidInstance) : true;
    plugin->m_panels = panels.isNull() ? Dictionary::create() : panels.toDictionary();
    setHighestID(plugin->m_panels->valueForKeyPath(QStringLiteral("RW.highestID")));
    plugin->m_products = products.isNull() ? Array::create() : products.toArray();

    const quint64 layout = ZNTVantoryMigration::savingVersion(plugin->m_panels);
    if (layout > quint64(ZNTVantorySettings::CurrentSavingVersion)) {
        Alert::localized(QStringLiteral("OpenNewerSavingErrorTitle"),
                         QStringLiteral("OpenNewerSavingErrorMessage"))
            .runModal();
        // The refused object was never set up, so it has nothing to unload.
        plugin->m_unloaded = true;
        return nullptr;
    }
    ZNTVantoryMigration::migrateOnDecode(layout, plugin->m_products, plugin->m_panels);
    plugin->finishSetup();
    return plugin;
}
