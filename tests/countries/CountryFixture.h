#pragma once
// A small countries list on disk, a plug-in on a page, and compact texts of the tree and of
// saved country lists for comparing whole states at once.

#include "Host/RWPage.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Source/Outline/ZNTVantoryCountryHandler.h"
#include "Source/ZNTVantory.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace CountryFixture {

// Two regions; Switzerland and the United States have states, "austria" sorts after the
// capitals by character value.
inline const char *const kCountries = R"([
  {"name": "Europe", "countries": [
    {"name": "Germany", "code": "DE"},
    {"name": "austria", "code": "AT"},
    {"name": "Switzerland", "code": "CH", "states": [
      {"name": "Zurich", "code": "CH-ZH"}, {"name": "Bern", "code": "CH-BE"}]}]},
  {"name": "North America", "countries": [
    {"name": "United States", "code": "US", "states": [
      {"name": "California", "code": "US-CA"}, {"name": "Texas", "code": "US-TX"},
      {"name": "Oregon", "code": "US-OR"}]},
    {"name": "Canada", "code": "CA", "ignored": true}]}
])";

// Writes `text` as a countries list in a temporary folder kept by the returned object.
struct ListFile {
    QTemporaryDir dir;
    QString path;
    explicit ListFile(const QByteArray &text = kCountries)
        : path(dir.filePath(QStringLiteral("countries.json")))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
};

// A plug-in on a page, selected, so that broadcastPluginChanged marks the page changed; its
// settings tree has the editor's branch "RW".
struct PluginOnPage {
    ZNTVantoryPtr plugin = ZNTVantory::init();
    std::shared_ptr<RWPage> page = std::make_shared<RWPage>(QStringLiteral("Shop"));
    PluginOnPage()
    {
        plugin->panels()->setValue(Dictionary::create(), QStringLiteral("RW"));
        page->setPlugin(plugin);
        plugin->pluginWasSelected();
        page->setChanged(false);
    }
    // Creates panels.JSON.settings.cart as the settings panel does; answers it.
    DictionaryPtr addCartSection() const
    {
        DictionaryPtr json = plugin->panels()->dictionary(QStringLiteral("JSON"));
        if (!json) {
            json = Dictionary::create();
            plugin->panels()->setValue(json, QStringLiteral("JSON"));
        }
        DictionaryPtr settings = json->dictionary(QStringLiteral("settings"));
        if (!settings) {
            settings = Dictionary::create();
            json->setValue(settings, QStringLiteral("settings"));
        }
        DictionaryPtr cart = Dictionary::create();
        settings->setValue(cart, QStringLiteral("cart"));
        return cart;
    }
    ArrayPtr fullForm() const
    {
        return plugin->panels()->valueForKeyPath(QStringLiteral("RW.allowedCountries")).toArray();
    }
    ArrayPtr selectedForm() const
    {
        return plugin->panels()
            ->valueForKeyPath(QStringLiteral("JSON.settings.cart.allowedCountries"))
            .toArray();
    }
};

inline QString number(const Value &value)
{
    return value.isNull() ? QStringLiteral("none") : QString::number(value.toDouble());
}

// Rates as "@t1/t2/t3", nothing when all three are 0.
inline QString rates(const Value &t1, const Value &t2, const Value &t3)
{
    const Value zero(0);
    if (t1 == zero && t2 == zero && t3 == zero)
        return {};
    return u'@' + number(t1) + u'/' + number(t2) + u'/' + number(t3);
}

// Every node in tree order: regions by name, countries and states by code, "code:state"
// with rates when not all 0; a country's states follow it in brackets.
inline QString tree(const ZNTVantoryCountryHandler &handler)
{
    QStringList regions;
    for (size_t r = 0; r < handler.countryRoot()->childCount(); ++r) {
        const ZNTVantoryCountryHandlerNode *region = handler.countryRoot()->childAt(r);
        QStringList countries;
        for (size_t c = 0; c < region->childCount(); ++c) {
            const ZNTVantoryCountryHandlerNode *country = region->childAt(c);
            QString text = country->code() + u':' + QString::number(country->state()) +
                           rates(country->taxRate(), country->taxRate2(), country->taxRate3());
            QStringList states;
            for (size_t s = 0; s < country->childCount(); ++s) {
                const ZNTVantoryCountryHandlerNode *state = country->childAt(s);
                states << state->code() + u':' + QString::number(state->state()) +
                              rates(state->taxRate(), state->taxRate2(), state->taxRate3());
            }
            if (!states.isEmpty())
                text += u'(' + states.join(u' ') + u')';
            countries << text;
        }
        regions << region->name() + u':' + QString::number(region->state()) + u'[' + countries.join(u' ') +
                       u']';
    }
    return regions.join(u' ');
}

// A saved entry as "code=enabled@rates(states)"; "=enabled" only when the key is there,
// rates only when not all 0 (a missing key shows as "none").
inline QString entry(const Dictionary &e)
{
    QString text = e.string(QStringLiteral("code"));
    if (e.contains(QStringLiteral("enabled")))
        text += u'=' + QString::number(e.integer(QStringLiteral("enabled")));
    text += rates(e.value(QStringLiteral("taxes")), e.value(QStringLiteral("taxes2")),
                  e.value(QStringLiteral("taxes3")));
    if (const ArrayPtr states = e.array(QStringLiteral("states"))) {
        QStringList parts;
        for (const Value &state : *states)
            parts << entry(*state.toDictionary());
        text += u'(' + parts.join(u' ') + u')';
    }
    return text;
}

inline QString saved(const ArrayPtr &array)
{
    if (!array)
        return QStringLiteral("<none>");
    QStringList parts;
    for (const Value &e : *array)
        parts << entry(*e.toDictionary());
    return parts.join(u' ');
}

// Reads a saved list from JSON-like text for fixtures.
ArrayPtr savedFromJSON(const QByteArray &json);

} // namespace CountryFixture
