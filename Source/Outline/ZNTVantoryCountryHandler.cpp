/*
 * Builds the tree of regions, countries and states from a JSON file and serves it to item views as
 * an editable model. An edit enters through setData(), changes the node directly or through
 * setRate(), and then reaches didEdit(), which notifies the parent plug-in and has storeChanges()
 * write both saved lists into its panels. The merge methods go the other way, from a saved list
 * into the tree, finding nodes through a code index that is filled once. The tree is complete when
 * the constructor returns, and the index relies on its nodes staying in place after that.
 */
#include "ZNTVantoryCountryHandler.h"

#include "ZNTVantoryCountryEntry.h"

#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantorySettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

using Node = ZNTVantoryCountryHandlerNode;
namespace Entry = ZNTVantoryCountryEntry;

// The cast is unchecked. It holds because buildTree() adds nothing but country nodes to the tree.
Node *asNode(const ZNTVantoryOutlineHandlerNodePtr &node)
{
    return static_cast<Node *>(node.get());
}

Node *asNode(ZNTVantoryOutlineHandlerNode *node)
{
    return static_cast<Node *>(node);
}

ZNTVantoryCountryHandlerNodePtr nodeFromJSON(const QJsonObject &object)
{
    // A missing name or code becomes empty text. Such a node still appears in the tree, but the
    // code lookups pass over it.
    auto node =
        Node::create(object.value(Entry::NameKey).toString(), object.value(Entry::CodeKey).toString());
    node->setState(ZNTVantoryOutlineHandlerNode::StateOn);
    return node;
}

// Rates go to views as floating numbers, so editors accept fractions even for a rate of 0.
QVariant toVariant(const Value &value)
{
    return value.isNumber() ? QVariant(value.toDouble()) : QVariant();
}

// An edited rate: numbers, or texts that read as a number in the user's or the C locale.
Value rateFromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Value(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Infinity and NaN become a null value, which setRate() refuses.
        return std::isfinite(value.toDouble()) ? Value(value.toDouble()) : Value();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The user's locale is tried first, so "7,5" typed under a German locale gives 7.5. The C
        // locale is only the fallback for text the first attempt rejects. Blank text fails both
        // and yields no rate.
        double number = QLocale().toDouble(text, &ok);
        if (!ok)
            number = QLocale::c().toDouble(text, &ok);
        return ok && std::isfinite(number) ? Value(number) : Value();
    }
    default:
        return {};
    }
}

} // namespace

ZNTVantoryCountryHandler::ZNTVantoryCountryHandler(QObject *parent)
    : ZNTVantoryCountryHandler(countriesListPath(), parent)
{}

ZNTVantoryCountryHandler::ZNTVantoryCountryHandler(const QString &countriesListPath, QObject *parent)
    : ZNTVantoryCountryHandler(Node::create(), countriesListPath, parent)
{}

// The public constructors create the root before delegating here, so that the base class and this
// class hold the same node. The base is initialized first and takes a copy of the pointer; only
// then may the member move from it.
ZNTVantoryCountryHandler::ZNTVantoryCountryHandler(ZNTVantoryCountryHandlerNodePtr root,
                                                   const QString &countriesListPath, QObject *parent)
    : ZNTVantoryOutlineHandler(root, parent)
    , m_countryRoot(std::move(root))
{
    // No view can be attached during construction, so the rows are added without any insertion
    // signals. Adding rows later would need them.
    buildTree(countriesListPath);
}

QString ZNTVantoryCountryHandler::countriesListPath()
{
    return ZNTVantory::bundle().pathForResource(QStringLiteral("countries"), QStringLiteral("json"),
                                                QStringLiteral("Panels"));
}

// File problems and content problems are treated differently. A missing or unreadable file goes to
// qt_assert_x, which is called directly and so also acts in release builds, while bad JSON is
// logged and leaves a tree with just the root.
void ZNTVantoryCountryHandler::buildTree(const QString &countriesListPath)
{
    // A missing or unreadable list is a packaging error.
    if (countriesListPath.isEmpty() || !QFile::exists(countriesListPath))
        qt_assert_x("ZNTVantoryCountryHandler", "countries.json not found", __FILE__, __LINE__);
    QFile file(countriesListPath);
    if (!file.open(QIODevice::ReadOnly))
        qt_assert_x("ZNTVantoryCountryHandler", "Empty countries.json found", __FILE__, __LINE__);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        qt_assert_x("ZNTVantoryCountryHandler", "Empty countries.json found", __FILE__, __LINE__);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    QString problem;
    if (error.error != QJsonParseError::NoError)
        problem = QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset);
    else if (!document.isArray())
        problem = QStringLiteral("the list is not a JSON array");
    if (!problem.isEmpty()) {
        Log::write(QStringLiteral("Vantory: Error parsing country info (%1)").arg(problem));
        return;
    }

    // Qt's toObject() and toArray() return empty results for a value of the wrong type. A
    // malformed entry therefore becomes a node with blank texts or no children, and loading goes
    // on.
    for (const QJsonValue &regionValue : document.array()) {
        const QJsonObject regionObject = regionValue.toObject();
        auto region = Node::create(regionObject.value(Entry::NameKey).toString());
        region->setState(ZNTVantoryOutlineHandlerNode::StateOn);
        for (const QJsonValue &countryValue : regionObject.value(QStringLiteral("countries")).toArray()) {
            const QJsonObject countryObject = countryValue.toObject();
            auto country = nodeFromJSON(countryObject);
            for (const QJsonValue &stateValue : countryObject.value(Entry::StatesKey).toArray())
                country->addChild(nodeFromJSON(stateValue.toObject()));
            region->addChild(country);
        }
        m_countryRoot->addChild(region);
    }
}

ZNTVantoryCountryHandlerNode *ZNTVantoryCountryHandler::nodeWithCode(const QString &code)
{
    // The index holds raw pointers into the tree and is never refreshed. Nodes added after the
    // first lookup would not be found, and removed ones would leave dangling pointers. Regions are
    // not indexed.
    if (!m_indexBuilt) {
        m_indexBuilt = true;
        for (const auto &region : regions()) {
            for (const auto &countryNode : region->children()) {
                Node *country = asNode(countryNode);
                // Skipping blank codes makes a lookup of an empty code return null, so a saved
                // entry without a code matches nothing.
                if (!country->code().isEmpty())
                    m_nodesByCodeDictionary.insert(country->code(), country);
                for (const auto &stateNode : country->children()) {
                    Node *state = asNode(stateNode);
                    if (!state->code().isEmpty())
                        m_nodesByCodeDictionary.insert(state->code(), state);
                }
            }
        }
    }
    return m_nodesByCodeDictionary.value(code);
}

void ZNTVantoryCountryHandler::storeChanges()
{
    const ZNTVantoryPtr plugin = parentPlugin();
    const DictionaryPtr panels = plugin ? plugin->panels() : nullptr;
    if (!panels)
        return;
    const DictionaryPtr cartSection =
        panels
            ->valueForKeyPath(
                QStringLiteral("%1.%2.%3")
                    .arg(ZNTVantorySettings::JSON, ZNTVantorySettings::Settings, ZNTVantorySettings::Cart))
            .toDictionary();
    // A missing cart section skips just the published list. The editor's list is still written
    // below, where a missing RW section is created first.
    if (cartSection)
        cartSection->setValue(savingArray(true), ZNTVantorySettings::AllowedCountries);
    DictionaryPtr rw = panels->dictionary(ZNTVantorySettings::RW);
    if (!rw) {
        rw = Dictionary::create();
        panels->setValue(rw, ZNTVantorySettings::RW);
    }
    rw->setValue(savingArray(false), ZNTVantorySettings::AllowedCountries);
}

// A null array and an empty one differ. Null means nothing was saved, so the current tree is
// written to the panels; an empty array runs the reset below with no entry to apply afterwards.
void ZNTVantoryCountryHandler::mergeWithSavingArray(const ArrayPtr &savingArray)
{
    if (!savingArray) {
        storeChanges();
        return;
    }
    // The reset has to come before the loop, or it would overwrite the saved states. It touches no
    // rates, so a country that the array doesn't list keeps the rates it has.
    for (const auto &region : regions())
        region->setState(ZNTVantoryOutlineHandlerNode::StateOff);
    m_countryRoot->adjustMixedStateDownward();

    for (const Value &countryValue : *savingArray) {
        const DictionaryPtr countryEntry = countryValue.toDictionary();
        // Entries that are no dictionary or carry an unknown code are skipped, so a list saved
        // with other countries still loads.
        Node *country = countryEntry ? nodeWithCode(countryEntry->string(Entry::CodeKey)) : nullptr;
        if (!country)
            continue;
        Entry::takeRates(*country, *countryEntry);
        // The country's state is set before those of its states, so the saved state entries have
        // the last word.
        country->setState(Entry::savedState(*countryEntry));
        const ArrayPtr states = countryEntry->array(Entry::StatesKey);
        if (!states)
            continue;
        for (const Value &stateValue : *states) {
            const DictionaryPtr stateEntry = stateValue.toDictionary();
            Node *state = stateEntry ? nodeWithCode(stateEntry->string(Entry::CodeKey)) : nullptr;
            if (!state)
                continue;
            state->setState(Entry::savedState(*stateEntry));
            Entry::takeRates(*state, *stateEntry);
        }
    }
    reloadAllRows();
}

void ZNTVantoryCountryHandler::mergeWithSavedCountries()
{
    const ZNTVantoryPtr plugin = parentPlugin();
    const DictionaryPtr panels = plugin ? plugin->panels() : nullptr;
    const DictionaryPtr rw = panels ? panels->dictionary(ZNTVantorySettings::RW) : nullptr;
    // A missing plug-in, panels, RW section or list all arrive as null and lead to storeChanges(),
    // which returns at once when there is no plug-in or no panels.
    mergeWithSavingArray(rw ? rw->array(ZNTVantorySettings::AllowedCountries) : nullptr);
}

std::vector<ZNTVantoryCountryHandlerNode *> ZNTVantoryCountryHandler::selectedCountriesWithStates() const
{
    std::vector<Node *> countries;
    for (const auto &region : regions()) {
        // An off region is skipped along with its countries. This relies on region states
        // following their countries: a country that is on below a region marked off would be left
        // out.
        if (region->state() == ZNTVantoryOutlineHandlerNode::StateOff)
            continue;
        for (const auto &country : region->children()) {
            if (country->state() != ZNTVantoryOutlineHandlerNode::StateOff)
                countries.push_back(asNode(country));
        }
    }
    return countries;
}

std::vector<ZNTVantoryCountryHandlerNode *> ZNTVantoryCountryHandler::countriesWithStates() const
{
    std::vector<Node *> countries;
    for (const auto &region : regions()) {
        for (const auto &country : region->children())
            countries.push_back(asNode(country));
    }
    return countries;
}

ArrayPtr ZNTVantoryCountryHandler::savingArray(bool selectedOnly) const
{
    QList<DictionaryPtr> entries;
    // The flag decides both which countries are listed and which entry form they get;
    // countryEntry() takes it inverted, as fullForm.
    for (const Node *country : selectedOnly ? selectedCountriesWithStates() : countriesWithStates())
        entries.append(Entry::countryEntry(*country, !selectedOnly));
    return Entry::sortedByName(entries);
}

QStringList ZNTVantoryCountryHandler::selectedCodes() const
{
    QStringList codes;
    auto add = [&codes](const Node *node) {
        if (!node->code().isEmpty())
            codes.append(node->code());
    };
    // With "US" on, the list holds just "US". With "US" mixed and its states "CA" and "NY" on, it
    // holds "CA" and "NY" but not "US". Nodes without a code add nothing.
    for (const Node *country : selectedCountriesWithStates()) {
        if (country->state() == ZNTVantoryOutlineHandlerNode::StateOn) {
            add(country);
        } else if (country->state() == ZNTVantoryOutlineHandlerNode::StateMixed) {
            for (const auto &state : country->children()) {
                if (state->state() == ZNTVantoryOutlineHandlerNode::StateOn)
                    add(asNode(state));
            }
        }
    }
    return codes;
}

void ZNTVantoryCountryHandler::setSelectedCodes(const QStringList &codes)
{
    QSet<QString> wanted(codes.begin(), codes.end());
    // Nodes without a code answer an empty text, so a blank entry left in the set would switch all
    // of them on.
    wanted.remove(QString());
    for (const auto &region : regions())
        region->setState(ZNTVantoryOutlineHandlerNode::StateOff);
    for (const auto &region : regions()) {
        for (const auto &country : region->children()) {
            // Nodes are matched by walking the tree, not through nodeWithCode(). If a country and
            // a state share a code, both are switched on, whereas the index would give just one of
            // them.
            if (wanted.contains(asNode(country)->code()))
                country->setState(ZNTVantoryOutlineHandlerNode::StateOn);
            for (const auto &state : country->children()) {
                if (wanted.contains(asNode(state)->code()))
                    state->setState(ZNTVantoryOutlineHandlerNode::StateOn);
            }
        }
    }
    // The adjustment runs after the codes are applied. In mergeWithSavingArray() it runs before
    // the entries, which bring their own saved mixed states.
    m_countryRoot->adjustMixedStateDownward();
    reloadAllRows();
}

QStringList ZNTVantoryCountryHandler::columnIdentifiers() const
{
    // The order here is the column order, and the base class takes the column count from the
    // list's length.
    return {NameColumn, CodeColumn, TaxRateColumn, TaxRate2Column, TaxRate3Column};
}

QVariant ZNTVantoryCountryHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString column = columnIdentifier(index.column());
    const Node *node = asNode(nodeForIndex(index));
    if (Node::isRateProperty(column)) {
        switch (role) {
        case Qt::DisplayRole:
            // Regions carry no rate of their own; theirs only spreads to the rows below.
            if (node->parent() == m_countryRoot.get())
                return QStringLiteral("-");
            return toVariant(node->rate(column));
        case Qt::EditRole:
            // For a region the editor gets the stored number although the cell shows "-". A rate
            // without value gives an empty variant, so the cell stays blank.
            return toVariant(node->rate(column));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        default:
            return {};
        }
    }
    // Answering no other role keeps check boxes and edit values out of the code column.
    if (column == CodeColumn)
        return role == Qt::DisplayRole ? QVariant(node->code()) : QVariant();
    return ZNTVantoryOutlineHandler::data(index, role);
}

bool ZNTVantoryCountryHandler::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const QString column = columnIdentifier(index.column());
    if (Node::isRateProperty(column)) {
        // A rejected value returns before didEdit(), so text such as "abc" neither notifies the
        // plug-in nor stores anything.
        if (role != Qt::EditRole || !setRate(asNode(nodeForIndex(index)), column, value))
            return false;
        didEdit();
        return true;
    }
    // The base class handles the check box and refreshes the rows itself; what is left to do here
    // is to pass the change on.
    if (!ZNTVantoryOutlineHandler::setData(index, value, role))
        return false;
    didEdit();
    return true;
}

bool ZNTVantoryCountryHandler::setRate(ZNTVantoryCountryHandlerNode *node, const QString &property,
                                       const QVariant &value)
{
    // The value is converted before anything is touched, so an unreadable rate leaves the node as
    // it was and opens no alert.
    const Value rate = rateFromVariant(value);
    if (rate.isNull())
        return false;
    node->setRate(property, rate);
    if (!node->isLeaf()) {
        Alert alert;
        const Bundle &bundle = ZNTVantory::bundle();
        alert.style = Alert::Style::Informational;
        alert.title = bundle.localizedString(QStringLiteral("ApplyTaxRateTitle"));
        alert.message = bundle.localizedString(QStringLiteral("ApplyTaxRateMessage"));
        alert.buttons = {bundle.localizedString(QStringLiteral("OK")),
                         bundle.localizedString(QStringLiteral("Cancel"))};
        // Cancel only stops the spreading. The node's own rate is already set by then and the
        // method still answers true, so that rate is stored.
        if (alert.runModal() == Alert::FirstButtonReturn) {
            // Two levels reach the whole tree: from a region the rate goes to its countries and
            // their states, from a country to its states, where the inner loop finds nothing.
            // Rates set individually below are overwritten.
            for (const auto &child : node->children()) {
                asNode(child)->setRate(property, rate);
                for (const auto &grandchild : child->children())
                    asNode(grandchild)->setRate(property, rate);
            }
        }
    }
    reloadAllRows();
    return true;
}

void ZNTVantoryCountryHandler::didEdit()
{
    // Without a parent plug-in an edit stays in the tree; nothing is announced or stored.
    if (const ZNTVantoryPtr plugin = parentPlugin()) {
        plugin->broadcastPluginChanged();
        storeChanges();
    }
}

Qt::ItemFlags ZNTVantoryCountryHandler::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = ZNTVantoryOutlineHandler::flags(index);
    // Region cells are editable too, since entering a rate there is how it gets spread to the rows
    // below.
    if (index.isValid() && Node::isRateProperty(columnIdentifier(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}
