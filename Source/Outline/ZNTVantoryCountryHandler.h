#pragma once
// Item model of the country tree: regions, countries and states of the bundle's countries
// list with their check boxes, codes and three tax-rate columns. It turns the tree into the
// two saved country lists (the full form kept for the editor, the selected form published
// with the settings) and back, and into code lists for the country pickers.

#include "ZNTVantoryCountryHandlerNode.h"
#include "ZNTVantoryOutlineHandler.h"

#include <QHash>

class ZNTVantoryCountryHandler final : public ZNTVantoryOutlineHandler {
    Q_OBJECT
public:
    static inline const QString CodeColumn = QStringLiteral("code");
    static inline const QString TaxRateColumn = QStringLiteral("taxRate");
    static inline const QString TaxRate2Column = QStringLiteral("taxRate2");
    static inline const QString TaxRate3Column = QStringLiteral("taxRate3");

    // init: the tree of the plug-in bundle's "Panels/countries.json", everything on, every
    // rate 0, no parent plug-in.
    explicit ZNTVantoryCountryHandler(QObject *parent = nullptr);
    // The same from another countries list file.
    explicit ZNTVantoryCountryHandler(const QString &countriesListPath, QObject *parent = nullptr);

    // The bundle's countries list; empty when it is missing.
    static QString countriesListPath();

    ZNTVantoryCountryHandlerNode *countryRoot() const { return m_countryRoot.get(); }

    // The country or state with that code; none for an unknown code. The index is built at
    // the first lookup; a later node with the same code wins.
    ZNTVantoryCountryHandlerNode *nodeWithCode(const QString &code);

    // Writes the selected form into panels.JSON.settings.cart (when that section exists) and
    // the full form into panels.RW, both under "allowedCountries". Needs a parent plug-in.
    void storeChanges();
    // Sets states and rates from a full-form array; without one, stores the tree as it is.
    // Stores nothing after a merge.
    void mergeWithSavingArray(const ArrayPtr &savingArray);
    // mergeWithSavingArray with the parent plug-in's panels.RW.allowedCountries.
    void mergeWithSavedCountries();

    // Countries that are on or mixed, in tree order.
    std::vector<ZNTVantoryCountryHandlerNode *> selectedCountriesWithStates() const;
    // Every country of every region, in tree order.
    std::vector<ZNTVantoryCountryHandlerNode *> countriesWithStates() const;
    // The selected form (CountryEntry without "enabled", states that are on) or the full form,
    // sorted by name.
    ArrayPtr savingArray(bool selectedOnly) const;

    // The picker's code list: a country that is on gives its code, a mixed country the
    // codes of its states that are on.
    QStringList selectedCodes() const;
    // Makes the selection exactly that code list; unknown codes are ignored.
    void setSelectedCodes(const QStringList &codes);

    QStringList columnIdentifiers() const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ZNTVantoryCountryHandler(ZNTVantoryCountryHandlerNodePtr root, const QString &countriesListPath,
                             QObject *parent);
    void buildTree(const QString &countriesListPath);
    bool setRate(ZNTVantoryCountryHandlerNode *node, const QString &property, const QVariant &value);
    void didEdit();
    const std::vector<ZNTVantoryOutlineHandlerNodePtr> &regions() const { return m_countryRoot->children(); }

    ZNTVantoryCountryHandlerNodePtr m_countryRoot;
    QHash<QString, ZNTVantoryCountryHandlerNode *> m_nodesByCodeDictionary;
    bool m_indexBuilt = false;
};
