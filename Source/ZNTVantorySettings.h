#pragma once
// The page's settings tree ("panels"): its branches, the keys the plug-in itself reads and
// writes, and the cart-wide records kept in it (option sets, shipping methods, costs with
// their validity and steps, blacklist entries) with their add and duplicate operations.
// Every dictionary and array of the tree is mutable and edited in place.

#include "Platform/Value.h"

#include <QDateTime>

class ZNTVantory;

namespace ZNTVantorySettings {

// Branches of panels.
inline const QString JSON = QStringLiteral("JSON");
inline const QString PHP = QStringLiteral("PHP");
inline const QString RW = QStringLiteral("RW");

// Groups and lists under panels.JSON and panels.PHP.
inline const QString Localization = QStringLiteral("localization");
inline const QString Settings = QStringLiteral("settings");
inline const QString Payment = QStringLiteral("payment");
inline const QString Cart = QStringLiteral("cart");
inline const QString Costs = QStringLiteral("costs");
inline const QString OptionSets = QStringLiteral("optionSets");
inline const QString Shipping = QStringLiteral("shipping");
inline const QString Config = QStringLiteral("config");
inline const QString DateTimeGroup = QStringLiteral("dateTime");

// Keys of panels.RW.
inline const QString HighestID = QStringLiteral("highestID");
inline const QString SavingVersion = QStringLiteral("savingVersion");
inline const QString ExportVersion = QStringLiteral("exportVersion");
inline const QString PagePublished = QStringLiteral("pagePublished");
inline const QString OldConfigKeys = QStringLiteral("oldConfigKeys");
inline const QString OldDateTime = QStringLiteral("oldDateTime");
inline const QString HeaderEditorType = QStringLiteral("headerEditorType");
inline const QString FooterEditorType = QStringLiteral("footerEditorType");
inline const QString HeaderMarkdown = QStringLiteral("headerMarkdown");
inline const QString FooterMarkdown = QStringLiteral("footerMarkdown");
inline const QString HeaderHTML = QStringLiteral("headerHTML");
inline const QString FooterHTML = QStringLiteral("footerHTML");
inline const QString HeaderStyledText = QStringLiteral("headerStyledText");
inline const QString FooterStyledText = QStringLiteral("footerStyledText");
inline const QString CustomizerCSS = QStringLiteral("customizerCSS");
inline const QString Blacklist = QStringLiteral("blacklist");
inline const QString AllowedCountries = QStringLiteral("allowedCountries");

// Key paths from the plug-in object.
inline const QString CartCostsPath = QStringLiteral("panels.JSON.cart.costs");
inline const QString CartOptionSetsPath = QStringLiteral("panels.JSON.cart.optionSets");
inline const QString CartShippingPath = QStringLiteral("panels.JSON.cart.shipping");
inline const QString BlacklistPath = QStringLiteral("panels.RW.blacklist");

// The layout version written with every save.
constexpr qint64 CurrentSavingVersion = 4;

// Dictionaries of the tree by path from `panels`; null when a step is missing.
DictionaryPtr branch(const DictionaryPtr &panels, const QString &name);
DictionaryPtr cart(const DictionaryPtr &panels);

// Cart-wide records with their defaults.
// An option set: published, named, of type "cart", with one new default option.
DictionaryPtr optionSetRecord();
// A shipping method: fixed, by items, no steps, free over 100 (disabled), no countries.
DictionaryPtr shippingRecord();
// A cost: fixed, for the cart, price 0, no steps or values, valid from and to `now`
// (disabled), no coupon.
DictionaryPtr costRecord(const QDateTime &now = QDateTime::currentDateTime());
DictionaryPtr costValidity(const QDateTime &now = QDateTime::currentDateTime());
// A new step after the steps of `steps` (see newStepValue); price 0.
DictionaryPtr stepRecord(const ArrayPtr &steps);
// A blocked customer: type "email", empty value and notes.
DictionaryPtr blacklistEntry();

// The value of a new step: 10 after no steps, else twice the largest integer part among the
// steps' values, taken as at least 5.
qint64 newStepValue(const ArrayPtr &steps);

// Duplicates by keyed archiving; nothing for nothing.
// Option set: new ids on every option and each option's values.
DictionaryPtr duplicateOptionSet(const DictionaryPtr &optionSet);
// Shipping method: an unchanged copy.
DictionaryPtr duplicateShipping(const DictionaryPtr &shipping);
// Cost: a copy whose coupon code (when it has one) is one the page does not use yet, the
// original's with a number, as the coupon field would accept it; the other fields unchanged.
DictionaryPtr duplicateCost(const DictionaryPtr &cost, const ZNTVantory &plugin);

} // namespace ZNTVantorySettings
