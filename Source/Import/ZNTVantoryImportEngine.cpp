#include "ZNTVantoryImportEngine.h"

#include "ZNTVantoryCSVParser.h"
#include "ZNTVantoryImportCells.h"
#include "ZNTVantoryProductCSVFormat.h"

#include "Host/RWMarkdown.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Dispatch.h"
#include "Source/ZNTVantoryProduct.h"

#include <array>

namespace Format = ZNTVantoryProductCSVFormat;
namespace Cells = ZNTVantoryImportCells;

namespace {

const QString SKUKey = QStringLiteral("SKU");
const QString NameKey = QStringLiteral("name");
const QString DeliveryKey = QStringLiteral("delivery");
const QString TypeKey = QStringLiteral("type");
const QString ValuesKey = QStringLiteral("values");
const QString ValueKey = QStringLiteral("value");
const QString PriceKey = QStringLiteral("price");
const QString WeightKey = QStringLiteral("weight");

ArrayPtr arrayOfStrings(const QStringList &items)
{
    return Array::fromStrings(items);
}

Value dateValue(const QDateTime &date)
{
    return date.isValid() ? Value(date) : Value();
}

bool equalsIgnoringCase(const Value &stored, const QString &text)
{
    return stored.isString() && stored.toString().compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace

// One pass over the rows: every read, match and log line, and, in the real pass, the writes.
class ZNTVantoryImportEngine::Pass final {
public:
    Pass(ZNTVantoryImportEngine &engine, bool analysis)
        : m_engine(engine)
        , m_sink(*engine.m_sink)
        , m_analysis(analysis)
    {}

    void run();

private:
    void log(const QString &text, bool bold = false, bool red = false) { m_sink.log(text, bold, red); }
    void logFound(const QString &column, const Value &value)
    {
        log(QStringLiteral("Found '%1': ").arg(column), true);
        log(QStringLiteral("'%1'\n").arg(Cells::description(value)));
    }
    bool hasColumn(const QString &column) const { return m_engine.m_fieldNames.contains(column); }

    void processRow(const ZNTVantoryCSVRow &row, const ZNTVantoryProductPtr &product);
    void applyProductColumns(const ZNTVantoryCSVRow &row, const ZNTVantoryProductPtr &product);
    void applyVersionSlot(const ZNTVantoryCSVRow &row, const ZNTVantoryProductPtr &product, int slot);
    void applyOptionSlot(const ZNTVantoryCSVRow &row, const ZNTVantoryProductPtr &product, int slot);
    void applyOptionValues(const QString &column, const QString &cell, const DictionaryPtr &option);

    ZNTVantoryImportEngine &m_engine;
    ZNTVantoryImportSink &m_sink;
    const bool m_analysis;
};

void ZNTVantoryImportEngine::Pass::run()
{
    const std::shared_ptr<ZNTVantoryImportSink> sink = m_engine.m_sink;
    Dispatch::mainQueue().async([sink] { sink->clearLog(); });
    log(m_analysis ? QStringLiteral("Analyzing CSV file...\n") : QStringLiteral("Starting import...\n"),
        true);
    // Rows after the reader's stop are missing: say so before anything counts them.
    if (m_engine.m_readStop.stoppedEarly())
        log(readStopText(m_engine.m_readStop) + QLatin1Char('\n'), true, true);

    const std::optional<QList<ZNTVantoryCSVRow>> &rows = m_engine.m_parsedArray;
    if (!rows || rows->isEmpty() || !hasColumn(Format::VersionSKU)) {
        log(QStringLiteral("CSV doesn't containg valid 'versionSKU' data. Please check your CSV file "
                           "format. Import aborted.\n"),
            true, true);
        return;
    }

    const int rowCount = int(rows->size());
    log(QStringLiteral("CSV contains header at line 1 and %1 data lines with keys: ").arg(rowCount), true);
    log(Cells::description(arrayOfStrings(m_engine.m_fieldNames)) + QLatin1Char('\n'));

    m_sink.setCached(true);
    Dispatch::mainQueue().async([sink, rowCount] { sink->setProgressMaximum(rowCount); });

    for (int n = 1; n <= rowCount; ++n) {
        const ZNTVantoryCSVRow &row = rows->at(n - 1);
        Dispatch::mainQueue().async([sink, n] { sink->setProgressValue(n); });
        // The file's line, so the author finds the row in an editor even after quoted
        // fields that span lines.
        log(QStringLiteral("\nReading CSV line %1\n").arg(row.lineNumber()), true);

        const QString mainSKU = Cells::trimmedText(row.value(Format::VersionSKU));
        if (mainSKU.isEmpty()) {
            log(QStringLiteral("Found empty main SKU for key %1: ").arg(Format::VersionSKU), true, true);
            log(QStringLiteral("aborting product import."), false, true);
            break;
        }

        const ZNTVantoryProductPtr existing = m_engine.m_productDictionary.value(mainSKU);
        if (existing) {
            log(m_analysis ? QStringLiteral("\nImport will edit existing product with SKU: ")
                           : QStringLiteral("\nEditing existing product with SKU: "),
                true);
            log(QStringLiteral("'%1'\n").arg(mainSKU));
            if (m_analysis)
                processRow(row, existing);
            else
                // The editor observes the page's products on the main thread: edit them there.
                Dispatch::syncOnMain([&] { processRow(row, existing); });
            continue;
        }

        log(m_analysis ? QStringLiteral("\nImport will create new product with SKU: ")
                       : QStringLiteral("\nCreating new product with SKU: "),
            true);
        log(QStringLiteral("'%1'\n").arg(mainSKU));
        if (m_analysis) {
            processRow(row, nullptr);
            continue;
        }
        // Nobody else sees the new product until it is added, so it is built here.
        const ZNTVantoryProductPtr product = ZNTVantoryProduct::create();
        product->versions()->clear();
        processRow(row, product);
        Dispatch::mainQueue().async([sink, product] { sink->addProduct(product); });
    }

    m_sink.flushCache();
    m_sink.setCached(false);
}

void ZNTVantoryImportEngine::Pass::processRow(const ZNTVantoryCSVRow &row,
                                              const ZNTVantoryProductPtr &product)
{
    applyProductColumns(row, product);
    for (int slot = 0; slot < Format::ImportedGroups; ++slot)
        applyVersionSlot(row, product, slot);
    for (int slot = 0; slot < Format::ImportedGroups; ++slot)
        applyOptionSlot(row, product, slot);
}

void ZNTVantoryImportEngine::Pass::applyProductColumns(const ZNTVantoryCSVRow &row,
                                                       const ZNTVantoryProductPtr &product)
{
    // The real pass always has a product; the analysis pass writes nothing.
    const ZNTVantoryProductPtr target = m_analysis ? nullptr : product;

    if (row.contains(Format::ProductExportEnabled)) {
        const bool enabled = Cells::yesNo(row.value(Format::ProductExportEnabled));
        logFound(Format::ProductExportEnabled, enabled);
        if (target)
            target->setExportState(enabled ? 1 : 0);
    }
    if (row.contains(Format::ProductExportState)) {
        const Value state = Cells::plainNumber(row.value(Format::ProductExportState));
        logFound(Format::ProductExportState, state);
        // The product holds a number; "no state" is 0, which is also how it publishes.
        if (target)
            target->setExportState(state.toInt());
    }
    if (row.contains(Format::ProductCreationDate)) {
        const QDateTime created = Cells::date(row.value(Format::ProductCreationDate));
        logFound(Format::ProductCreationDate, dateValue(created));
        if (target)
            target->setCreationDate(created);
    }

    const QString name = Cells::trimmedText(row.value(Format::ProductName));
    if (name.isEmpty()) {
        log(QStringLiteral("Invalid product name for key '%1': ").arg(Format::ProductName), true, true);
        log(QStringLiteral("empty product name."), false, true);
    } else {
        logFound(Format::ProductName, name);
        if (target)
            target->setName(name);
    }

    const QString categories = row.value(Format::ProductCategories);
    if (!categories.isEmpty()) {
        const QStringList parts = Cells::list(categories);
        logFound(Format::ProductCategories, arrayOfStrings(parts));
        if (target)
            target->setCategories(arrayOfStrings(parts));
    }
    const QString tags = row.value(Format::ProductTags);
    if (!tags.isEmpty()) {
        const QStringList parts = Cells::list(tags);
        logFound(Format::ProductTags, arrayOfStrings(parts));
        if (target)
            target->setTags(arrayOfStrings(parts));
    }

    const QString shortDescription = Cells::trimmedText(row.value(Format::ProductShortDescription));
    if (!shortDescription.isEmpty()) {
        logFound(Format::ProductShortDescription, shortDescription);
        if (target)
            target->setShortDescription(shortDescription);
    }
    const QString markdown = Cells::trimmedText(row.value(Format::ProductLongDescriptionMarkdown));
    if (!markdown.isEmpty()) {
        logFound(Format::ProductLongDescriptionMarkdown, markdown);
        if (target) {
            target->setLongDescriptionEditorType(ZNTVantoryProduct::Markdown);
            target->setLongDescriptionMarkdown(markdown);
            target->setLongDescriptionHTML(RWMarkdown::htmlString(target->longDescriptionMarkdown()));
        }
    }
    const QString html = Cells::trimmedText(row.value(Format::ProductLongDescriptionHTML));
    if (!html.isEmpty()) {
        logFound(Format::ProductLongDescriptionHTML, html);
        if (target) {
            target->setLongDescriptionEditorType(ZNTVantoryProduct::HTML);
            target->setLongDescriptionHTML(html);
        }
    }

    const QString resources = row.value(Format::ProductResources);
    if (!resources.isEmpty()) {
        const QStringList paths = Cells::list(resources);
        logFound(Format::ProductResources, arrayOfStrings(paths));
        if (target) {
            const ArrayPtr entries = Array::create();
            for (const QString &path : paths)
                entries->append(Dictionary::create(
                    {{QStringLiteral("identifier"), QStringLiteral("URL")}, {QStringLiteral("path"), path}}));
            target->setResources(entries);
        }
    }
}

void ZNTVantoryImportEngine::Pass::applyVersionSlot(const ZNTVantoryCSVRow &row,
                                                    const ZNTVantoryProductPtr &product, int slot)
{
    const QString skuColumn = Format::column(Format::VersionSKU, slot);
    if (!hasColumn(skuColumn))
        return;
    const QString sku = Cells::trimmedText(row.value(skuColumn));
    if (sku.isEmpty()) {
        log(QStringLiteral("Invalid SKU for key '%1': ").arg(skuColumn), true);
        log(QStringLiteral("aborting version import.\n"));
        return;
    }
    logFound(skuColumn, sku);

    DictionaryPtr version;
    if (product) {
        for (const Value &item : *product->versions()) {
            const DictionaryPtr candidate = item.toDictionary();
            const Value stored = candidate ? candidate->value(SKUKey) : Value();
            // As the product map reads SKUs: by their text.
            if (!stored.isNull() && stored.toString() == sku) {
                version = candidate;
                break;
            }
        }
    }
    if (version) {
        log(m_analysis ? QStringLiteral("Import will edit existing version with SKU: ")
                       : QStringLiteral("Editing existing version with SKU: "),
            true);
    } else {
        log(m_analysis ? QStringLiteral("Import will create new version with SKU: ")
                       : QStringLiteral("Creating new version with SKU: "),
            true);
        if (!m_analysis) {
            version = ZNTVantoryProduct::defaultVersion();
            version->setValue(sku, SKUKey);
            product->versions()->append(version);
        }
    }
    log(QStringLiteral("'%1'\n").arg(sku));
    const DictionaryPtr target = m_analysis ? nullptr : version;

    const QString nameColumn = Format::column(Format::VersionName, slot);
    const QString name = Cells::trimmedText(row.value(nameColumn));
    if (name.isEmpty()) {
        log(QStringLiteral("Found invalid version name in key '%1': ").arg(nameColumn), true, true);
        log(QStringLiteral("empty version name.\n"), false, true);
    } else {
        logFound(nameColumn, name);
        if (target)
            target->setValue(name, NameKey);
    }

    struct NumberColumn {
        const QString &base;
        QString key;
        Value (*read)(const QString &);
    };
    const std::array<NumberColumn, 3> numbers{
        {{Format::VersionPrice, PriceKey, Cells::decimalNumber},
         {Format::VersionQuantity, QStringLiteral("quantity"), Cells::plainNumber},
         {Format::VersionWeight, WeightKey, Cells::decimalNumber}}};
    for (const NumberColumn &number : numbers) {
        const QString column = Format::column(number.base, slot);
        if (!row.contains(column))
            continue;
        const Value value = number.read(row.value(column));
        logFound(column, value);
        if (target)
            target->setValue(value, number.key);
    }

    // A slot without these columns still sets the delivery: not digital, shipped.
    bool digital = false;
    bool shipping = true;
    const QString digitalColumn = Format::column(Format::VersionDigital, slot);
    if (row.contains(digitalColumn)) {
        digital = Cells::yesNo(row.value(digitalColumn));
        logFound(digitalColumn, digital);
    }
    const QString shippingColumn = Format::column(Format::VersionShipping, slot);
    if (row.contains(shippingColumn)) {
        shipping = Cells::yesNo(row.value(shippingColumn));
        logFound(shippingColumn, shipping);
    }
    if (target) {
        // The delivery's other keys (the chosen download files) have no column and are kept.
        DictionaryPtr delivery = target->dictionary(DeliveryKey);
        if (!delivery) {
            delivery = ZNTVantoryProduct::defaultDelivery();
            target->setValue(delivery, DeliveryKey);
        }
        delivery->setValue(digital, QStringLiteral("digital"));
        delivery->setValue(shipping, QStringLiteral("shipping"));
    }

    for (const QString &base : {Format::VersionTaxes, Format::VersionAvailable}) {
        const QString column = Format::column(base, slot);
        if (!row.contains(column))
            continue;
        const bool flag = Cells::yesNo(row.value(column));
        logFound(column, flag);
        if (target)
            target->setValue(flag, base == Format::VersionTaxes ? QStringLiteral("taxes")
                                                                : QStringLiteral("available"));
    }
}

void ZNTVantoryImportEngine::Pass::applyOptionSlot(const ZNTVantoryCSVRow &row,
                                                   const ZNTVantoryProductPtr &product, int slot)
{
    const QString typeColumn = Format::column(Format::OptionType, slot);
    if (!hasColumn(typeColumn))
        return;
    const QString type = Cells::trimmedText(row.value(typeColumn)).toLower();
    if (!ZNTVantoryImportEngine::isValidOptionType(type)) {
        // An empty type is how a row without this option reads; it is not shown as an error.
        const bool red = !type.isEmpty();
        log(QStringLiteral("Found invalid option type for key '%1': ").arg(typeColumn), true, red);
        log(QStringLiteral("'%1' (aborting option import)\n").arg(type), false, red);
        return;
    }
    const QString nameColumn = Format::column(Format::OptionName, slot);
    const QString name = Cells::trimmedText(row.value(nameColumn));
    if (name.isEmpty()) {
        log(QStringLiteral("Found empty option name for key '%1': ").arg(nameColumn), true);
        log(QStringLiteral("aborting option import.\n"));
        return;
    }

    DictionaryPtr option;
    if (product) {
        for (const Value &item : *product->options()) {
            const DictionaryPtr candidate = item.toDictionary();
            if (candidate && equalsIgnoringCase(candidate->value(TypeKey), type) &&
                equalsIgnoringCase(candidate->value(NameKey), name)) {
                option = candidate;
                break;
            }
        }
    }
    if (option) {
        log(m_analysis ? QStringLiteral("Import will edit existing option with name: ")
                       : QStringLiteral("Editing existing option with name: "),
            true);
    } else {
        log(m_analysis ? QStringLiteral("Import will create new option with name: ")
                       : QStringLiteral("Creating new option with name: "),
            true);
        if (!m_analysis) {
            option = ZNTVantoryProduct::defaultOption();
            option->setValue(type, TypeKey);
            option->setValue(name, NameKey);
            product->options()->append(option);
        }
    }
    log(QStringLiteral("'%1' (type is '%2')\n").arg(name, type));
    const DictionaryPtr target = m_analysis ? nullptr : option;

    const QString requiredColumn = Format::column(Format::OptionRequired, slot);
    if (row.contains(requiredColumn)) {
        const bool required = Cells::yesNo(row.value(requiredColumn));
        logFound(requiredColumn, required);
        if (target)
            target->setValue(required, QStringLiteral("required"));
    }
    for (const auto &[base, key] : {std::pair{Format::OptionMin, QStringLiteral("min")},
                                    std::pair{Format::OptionMax, QStringLiteral("max")}}) {
        const QString column = Format::column(base, slot);
        if (!row.contains(column))
            continue;
        const Value value = Cells::decimalNumber(row.value(column));
        logFound(column, value);
        if (target)
            target->setValue(value, key);
    }
    for (const auto &[base, key] : {std::pair{Format::OptionMinDate, QStringLiteral("minDate")},
                                    std::pair{Format::OptionMaxDate, QStringLiteral("maxDate")}}) {
        const QString column = Format::column(base, slot);
        if (!row.contains(column))
            continue;
        const QDateTime limit = Cells::date(row.value(column));
        logFound(column, dateValue(limit));
        if (target) {
            target->setValue(dateValue(limit), key);
            target->setValue(limit.isValid(), key + QStringLiteral("Enabled"));
        }
    }

    const QString valuesColumn = Format::column(Format::OptionValues, slot);
    const QString values = row.value(valuesColumn);
    if (!values.isEmpty())
        applyOptionValues(valuesColumn, values, option);
}

void ZNTVantoryImportEngine::Pass::applyOptionValues(const QString &column, const QString &cell,
                                                     const DictionaryPtr &option)
{
    for (const QString &item : Cells::list(cell)) {
        QString joined = item;
        joined.replace(QStringLiteral("]["), QStringLiteral("|"));
        joined.remove(u'[');
        joined.remove(u']');
        const QStringList parts = joined.split(u'|');
        if (parts.size() != 3) {
            log(QStringLiteral("Found invalid option values for key '%1': ").arg(column), true);
            log(QStringLiteral("Expecting %1 tokens, found %2. Aborting option value import.\n")
                    .arg(3)
                    .arg(parts.size()));
            continue;
        }
        const QString name = Cells::trimmedText(parts.at(0));
        if (name.isEmpty()) {
            log(QStringLiteral("Found invalid option value name in '%1': ").arg(item), true, true);
            log(QStringLiteral("empty option value name. Aborting option value import.\n"), false, true);
            continue;
        }

        DictionaryPtr value;
        ArrayPtr list = option ? option->array(ValuesKey) : nullptr;
        if (list) {
            for (const Value &entry : *list) {
                const DictionaryPtr candidate = entry.toDictionary();
                if (candidate && equalsIgnoringCase(candidate->value(ValueKey), name)) {
                    value = candidate;
                    break;
                }
            }
        }
        if (value) {
            log(m_analysis ? QStringLiteral("Import will edit existing option value with name: ")
                           : QStringLiteral("Editing existing option value with name: "),
                true);
        } else {
            log(m_analysis ? QStringLiteral("Import will create new option value with name: ")
                           : QStringLiteral("Creating new option value with name: "),
                true);
            if (!m_analysis) {
                if (!list) {
                    list = Array::create();
                    option->setValue(list, ValuesKey);
                }
                value = ZNTVantoryProduct::defaultOptionValue();
                value->setValue(name, ValueKey);
                list->append(value);
            }
        }
        log(QStringLiteral("'%1'\n").arg(name));
        const DictionaryPtr target = m_analysis ? nullptr : value;

        const Value price = Cells::decimalNumber(parts.at(1));
        log(QStringLiteral("Found option value price in '%1': ").arg(item), true);
        log(QStringLiteral("'%1'\n").arg(Cells::description(price)));
        if (target)
            target->setValue(price, PriceKey);
        const Value weight = Cells::decimalNumber(parts.at(2));
        log(QStringLiteral("Found option value weight in '%1': ").arg(item), true);
        log(QStringLiteral("'%1'\n").arg(Cells::description(weight)));
        if (target)
            target->setValue(weight, WeightKey);
    }
}

std::shared_ptr<ZNTVantoryImportEngine>
ZNTVantoryImportEngine::create(std::shared_ptr<ZNTVantoryImportSink> sink)
{
    return std::make_shared<ZNTVantoryImportEngine>(Private{}, std::move(sink));
}

ZNTVantoryImportEngine::ZNTVantoryImportEngine(Private, std::shared_ptr<ZNTVantoryImportSink> sink)
    : m_sink(std::move(sink))
{}

ZNTVantoryImportEngine::ProductDictionary
ZNTVantoryImportEngine::productDictionaryForProducts(const ArrayPtr &products)
{
    ProductDictionary dictionary;
    if (!products)
        return dictionary;
    for (const Value &item : *products) {
        const ZNTVantoryProductPtr product = item.toObject<ZNTVantoryProduct>();
        if (!product)
            continue;
        for (const Value &entry : *product->versions()) {
            const DictionaryPtr version = entry.toDictionary();
            const Value sku = version ? version->value(SKUKey) : Value();
            if (!sku.isNull())
                dictionary.insert(sku.toString(), product);
        }
    }
    return dictionary;
}

void ZNTVantoryImportEngine::import(bool analysis)
{
    Pass(*this, analysis).run();
}

QString ZNTVantoryImportEngine::readStopText(const ZNTVantoryCSVParser::Stop &stop)
{
    using Reason = ZNTVantoryCSVParser::StopReason;
    QString reason;
    switch (stop.reason) {
    case Reason::StrayQuote:
        reason = QStringLiteral("a double quote inside an unquoted field (quote the whole field and "
                                "double the quote inside it)");
        break;
    case Reason::TextAfterQuote:
        reason = QStringLiteral("text after the closing double quote of a quoted field");
        break;
    case Reason::UnclosedQuote:
        reason = QStringLiteral("a quoted field that starts here is never closed");
        break;
    case Reason::LeadingLineBreak:
        reason = QStringLiteral("the text begins with a line break");
        break;
    case Reason::None:
        return QString();
    }
    const qint64 percent =
        stop.totalCharacters > 0
            ? (100 * qint64(stop.unreadCharacters) + stop.totalCharacters - 1) / stop.totalCharacters
            : 0;
    return QStringLiteral("CSV reading stopped at line %1, column %2: %3. Lines %1 to %4 were not read "
                          "(%5 characters, %6% of the file).")
        .arg(stop.line)
        .arg(stop.column)
        .arg(reason)
        .arg(stop.lastLine)
        .arg(stop.unreadCharacters)
        .arg(percent);
}

bool ZNTVantoryImportEngine::boolWithString(const QString &text)
{
    return Cells::yesNo(text);
}

bool ZNTVantoryImportEngine::isValidOptionType(const QString &text)
{
    static const std::array<QString, 8> types{QStringLiteral("text"),     QStringLiteral("textarea"),
                                              QStringLiteral("date"),     QStringLiteral("time"),
                                              QStringLiteral("number"),   QStringLiteral("select"),
                                              QStringLiteral("checkbox"), QStringLiteral("radio")};
    for (const QString &type : types)
        if (text.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ZNTVantoryImportEngine::startAnalysis(const QString &csvText, const ArrayPtr &products)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_sink->setImportState(ZNTVantoryImportState::Analysing);
    // Mapped here, where the editor edits the products, rather than on the import queue.
    ProductDictionary dictionary = productDictionaryForProducts(products);
    Dispatch::globalQueue(Dispatch::Priority::Low)
        .async([self = shared_from_this(), csvText, dictionary = std::move(dictionary)] {
            const std::shared_ptr<ZNTVantoryImportSink> sink = self->m_sink;
            ZNTVantoryCSVParser parser(csvText, Format::Separator, true, {});
            self->m_parsedArray = parser.arrayOfParsedRows();
            self->m_fieldNames = self->m_parsedArray ? parser.fieldNames() : QStringList();
            self->m_readStop = parser.stop();
            Dispatch::mainQueue().async([sink, rows = self->m_parsedArray.value_or(QList<ZNTVantoryCSVRow>()),
                                         names = self->m_fieldNames] { sink->rowsParsed(rows, names); });
            self->m_productDictionary = dictionary;
            self->import(true);
            Dispatch::mainQueue().async([self] {
                self->m_busy = false;
                self->m_sink->setImportState(ZNTVantoryImportState::Ready);
            });
        });
    return true;
}

bool ZNTVantoryImportEngine::startImport()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_sink->setImportState(ZNTVantoryImportState::Importing);
    Dispatch::globalQueue(Dispatch::Priority::Low).async([self = shared_from_this()] {
        self->import(false);
        Dispatch::mainQueue().async([self] {
            self->m_busy = false;
            self->m_sink->setImportState(ZNTVantoryImportState::Done);
        });
    });
    return true;
}
