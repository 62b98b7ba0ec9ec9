#pragma once
// The saved country lists: CountryEntry and StateEntry dictionaries in the full form
// (panels.RW.allowedCountries, with "enabled" and every state) and the selected form
// (panels.JSON.settings.cart.allowedCountries, the states that are on), and reading them back
// into tree nodes.

#include "Platform/Value.h"

#include <QList>

class Dictionary;
class ZNTVantoryCountryHandlerNode;

namespace ZNTVantoryCountryEntry {

inline const QString EnabledKey = QStringLiteral("enabled");
inline const QString NameKey = QStringLiteral("name");
inline const QString CodeKey = QStringLiteral("code");
inline const QString TaxesKey = QStringLiteral("taxes");
inline const QString Taxes2Key = QStringLiteral("taxes2");
inline const QString Taxes3Key = QStringLiteral("taxes3");
inline const QString StatesKey = QStringLiteral("states");

// The CountryEntry of a country node: its states under "states" when any are listed (all in
// the full form, those that are on in the selected form). A rate without value leaves its
// key out.
DictionaryPtr countryEntry(const ZNTVantoryCountryHandlerNode &country, bool fullForm);
// The entries sorted by "name" by character values (case-sensitive, not by locale).
ArrayPtr sortedByName(QList<DictionaryPtr> entries);

// A saved "enabled" as a node state: 0 off, -1 mixed, anything else on.
int savedState(const Dictionary &entry);
// Sets the node's rates from a saved entry: "taxes" as saved (no value when it is missing or
// no number), "taxes2" and "taxes3" as saved or 0.
void takeRates(ZNTVantoryCountryHandlerNode &node, const Dictionary &entry);

} // namespace ZNTVantoryCountryEntry
