/*
 * Imports product rows from CSV text in two passes over the same parsed rows: an analysis that
 * only logs what would happen, then an import that also writes it. startAnalysis parses the text
 * on a background queue, maps the page's products by SKU and runs the first pass; startImport
 * reuses those rows and that map, so it needs an analysis before it. Products already on the page
 * are edited on the main thread, while new ones are built privately and handed over in batches. A
 * busy flag keeps runs from overlapping and the rows from being released under a pass.
 */
#include "ZNTVantoryImportEngine.h"

#include "ZNTVantoryCSVParser.h"
#include "ZNTVantoryImportCells.h"
#include "ZNTVantoryImportColumns.h"
#include "ZNTVantoryProductCSVFormat.h"

#include "Host/RWMarkdown.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Dispatch.h"
#include "Source/ZNTVantoryProduct.h"

#include <QElapsedTimer>

#include <array>
#include <tuple>

namespace Format = ZNTVantoryProductCSVFormat;
namespace Cells = ZNTVantoryImportCells;
using Columns = ZNTVantoryImportColumns;

namespace {

const QString SKUKey = QStringLiteral("SKU");
const QString NameKey = QStringLiteral("name");
const QString DeliveryKey = QStringLiteral("delivery");
const QString TypeKey = QStringLiteral("type");
const QString ValuesKey = QStringLiteral("values");
const QString ValueKey = QStringLiteral("value");
const QString PriceKey = QStringLiteral("price");
const QString WeightKey = QStringLiteral("weight");

constexpr quint8 Plain = StyledLog::Plain;
constexpr quint8 Bold = StyledLog::Bold;
constexpr quint8 Red = StyledLog::Red;
constexpr quint8 BoldRed = StyledLog::Bold | StyledLog::Red;

// The real pass edits the page's products on the main thread; one visit there works through
// the rows for at most this long, so the window keeps repainting.
constexpr qint64 kMainThreadVisitMs = 8;
// Progress and new products reach the main thread at most this often.
constexpr qint64 kReportIntervalMs = 15;
// Cached lines go to the sheet's cache in pieces of about this size.
constexpr qsizetype kLogPiece = 256 * 1024;

ArrayPtr arrayOfStrings(const QList<QStringView> &items)
{
    const ArrayPtr array = Array::create();
    QList<Value> values;
    values.reserve(items.size());
    for (const QStringView item : items)
        values.append(item.toString());
    array->setItems(values);
    return array;
}

Value dateValue(const QDateTime &date)
{
    return date.isValid() ? Value(date) : Value();
}

// Only a stored text can match here; a number or null does not. equalsExactly is looser about the
// type and stricter about letter case: it compares the text of any stored value but null.
bool equalsIgnoringCase(const Value &stored, QStringView text)
{
    return stored.isString() && QStringView(stored.toString()).compare(text, Qt::CaseInsensitive) == 0;
}

bool equalsExactly(const Value &stored, QStringView text)
{
    return !stored.isNull() && QStringView(stored.toString()) == text;
}

// An option value item "[name][price][weight]" in its parts: every "][" divides, every other
// bracket goes.
QList<QStringView> optionValueParts(QStringView item, QString &buffer)
{
    buffer.resize(0);
    // Cuts are kept as offsets, because the buffer may move while it grows; views are taken only
    // once it is complete. "[Red][1.5][0.2]" fills it with "Red1.50.2" and gives the cuts 3, 6 and
    // 9, hence "Red", "1.5" and "0.2". An empty part repeats a cut: "[Red][][]" gives 3, 3 and 3.
    // The parts are valid until the buffer is used again.
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < item.size(); ++i) {
        if (item[i] == u']' && i + 1 < item.size() && item[i + 1] == u'[') {
            ends.push_back(buffer.size());
            ++i;
        } else if (item[i] != u'[' && item[i] != u']') {
            buffer.append(item[i]);
        }
    }
    ends.push_back(buffer.size());
    QList<QStringView> parts;
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        parts.append(QStringView(buffer).mid(start, end - start));
        start = end;
    }
    return parts;
}

} // namespace

// One pass over the rows: every read, match and log line, and, in the real pass, the writes.
class ZNTVantoryImportEngine::Pass final {
public:
    // The columns are looked up here once, from the field names of the parse, so the names must be
    // final before a pass is made.
    Pass(ZNTVantoryImportEngine &engine, bool analysis)
        : m_engine(engine)
        , m_sink(engine.m_sink)
        , m_analysis(analysis)
        , m_columns(engine.m_fieldNames)
    {}

    void run();

private:
    enum class RowEnd { Next, Stop };

    template <typename... Parts> void log(quint8 style, const Parts &...parts)
    {
        m_log.appendParts(style, parts...);
    }
    void logFoundLabel(const QString &column) { log(Bold, u"Found '", column, u"': "); }
    // A QString argument must be wrapped in a QStringView by the caller: it converts to Value as
    // well, so the plain call would be ambiguous.
    void logFound(const QString &column, QStringView text)
    {
        logFoundLabel(column);
        log(Plain, u"'", text, u"'\n");
    }
    void logFound(const QString &column, const Value &value)
    {
        logFound(column, QStringView(Cells::description(value)));
    }
    void logFound(const QString &column, bool flag) { logFound(column, QStringView(flag ? u"1" : u"0")); }
    void logFound(const QString &column, const QList<QStringView> &items)
    {
        logFoundLabel(column);
        log(Plain, u"'");
        Cells::appendList(m_log, items);
        log(Plain, u"'\n");
    }
    // Hands the lines logged so far to the sheet's log (or its cache). While the log is
    // cached, lines go in pieces large enough to be shared rather than copied; the log view
    // keeps them with their room, so a piece has room only for the row that ends it.
    void commitLog(bool whole = true)
    {
        // With whole false the lines wait until the log reaches a size of 262144; the next piece
        // then gets room for 278528, a sixteenth more, since a piece ends only after a full row.
        if (m_log.isEmpty() || (!whole && m_log.size() < kLogPiece))
            return;
        m_sink->log(m_log);
        m_log.clear();
        if (!whole)
            m_log.reserve(kLogPiece + kLogPiece / 16);
    }

    void readRow(int index);
    RowEnd processRow(int index);
    void applyColumns(const ZNTVantoryProductPtr &product);
    void applyProductColumns(const ZNTVantoryProductPtr &product);
    void applyVersionSlot(const ZNTVantoryProductPtr &product, const Columns::Version &columns);
    void applyOptionSlot(const ZNTVantoryProductPtr &product, const Columns::Option &columns);
    void applyOptionValues(const QString &column, QStringView cell, const DictionaryPtr &option);
    void reportProgress(int row);
    void handOverNewProducts();

    ZNTVantoryImportEngine &m_engine;
    const std::shared_ptr<ZNTVantoryImportSink> m_sink;
    const bool m_analysis;
    const Columns m_columns;
    ZNTVantoryImportRowCells m_cells;
    Cells::Dates m_dates;
    StyledLog m_log;
    // Backs the option value parts; one buffer serves all items, so the parts of an item end when
    // the next one is split.
    QString m_scratch;

    // The row read last: its main SKU and the page's product that holds it.
    int m_readRow = -1;
    QString m_mainSKU;
    ZNTVantoryProductPtr m_existing;

    QElapsedTimer m_clock;
    // Starts one interval in the past, so that the first row is reported at once: 0 - (-15)
    // already reaches 15.
    qint64 m_progressAt = -kReportIntervalMs;
    qint64 m_handedOverAt = 0;
    QList<ZNTVantoryProductPtr> m_newProducts;
};

void ZNTVantoryImportEngine::Pass::run()
{
    m_clock.start();
    const std::shared_ptr<ZNTVantoryImportSink> sink = m_sink;
    Dispatch::mainQueue().async([sink] { sink->clearLog(); });
    log(Bold, m_analysis ? u"Analyzing CSV file...\n" : u"Starting import...\n");
    // Rows after the reader's stop are missing: say so before anything counts them.
    if (m_engine.m_readStop.stoppedEarly())
        log(BoldRed, readStopText(m_engine.m_readStop), u"\n");

    const std::optional<QList<ZNTVantoryCSVRow>> &rows = m_engine.m_parsedArray;
    // The main SKU ties a row to a product, so without its column no row can be used. This return
    // comes before the log is cached, so there is no cache to flush.
    if (!rows || rows->isEmpty() || !m_columns.versions[0].sku.exists()) {
        log(BoldRed,
            u"CSV doesn't containg valid 'versionSKU' data. Please check your CSV file format. Import "
            u"aborted.\n");
        commitLog();
        return;
    }

    const int rowCount = int(rows->size());
    log(Bold, u"CSV contains header at line 1 and ", QString::number(rowCount), u" data lines with keys: ");
    Cells::appendList(m_log,
                      QList<QStringView>(m_engine.m_fieldNames.cbegin(), m_engine.m_fieldNames.cend()));
    log(Plain, u"\n");
    commitLog();

    m_sink->setCached(true);
    Dispatch::mainQueue().async([sink, rowCount] { sink->setProgressMaximum(rowCount); });

    int row = 0;
    bool stopped = false;
    // A pass whose sheet went with its document has nobody to report to.
    while (row < rowCount && !stopped && !m_sink->isCancelled()) {
        // Read ahead of processRow, because the product found decides on which thread the row is
        // handled. processRow calls readRow again, which returns at once for the same index.
        readRow(row);
        if (m_analysis || !m_existing) {
            stopped = processRow(row++) == RowEnd::Stop;
            continue;
        }
        // The editor observes the page's products on the main thread: edit them there. Products
        // made before are handed over first, so the page gets them in the rows' order.
        handOverNewProducts();
        // One visit takes at least one row and goes on with the following rows, whether they edit
        // or create, until eight milliseconds have passed. The time is checked between rows, so a
        // long row is finished. readRow stands last in the condition, because reading at rowCount
        // would run past the list. A visit ended by time leaves row at the next one to handle,
        // which the outer loop picks up.
        Dispatch::syncOnMain([&] {
            QElapsedTimer visit;
            visit.start();
            do {
                stopped = processRow(row++) == RowEnd::Stop;
            } while (!stopped && row < rowCount && visit.elapsed() < kMainThreadVisitMs &&
                     (readRow(row), true));
        });
    }

    // Runs after a stop too: products made before the stopping row still reach the page, and lines
    // below the piece size still reach the cache before it is flushed and switched off.
    handOverNewProducts();
    commitLog();
    m_sink->flushCache();
    m_sink->setCached(false);
}

// Loads a row's cells, main SKU and matching product together, so the three agree. The index check
// makes a second call for the same row free.
void ZNTVantoryImportEngine::Pass::readRow(int index)
{
    if (m_readRow == index)
        return;
    m_readRow = index;
    // at gives a reference into the stored list, and m_cells keeps its address, so passing a local
    // copy of the row would leave it dangling.
    m_cells.read(m_engine.m_parsedArray->at(index));
    m_mainSKU = Cells::trimmedText(m_cells.cell(m_columns.versions[0].sku)).toString();
    m_existing = m_mainSKU.isEmpty() ? nullptr : m_engine.m_productDictionary.value(m_mainSKU);
}

// Handles one row from its SKU to its last option. An empty main SKU ends the whole pass;
// otherwise the row edits the product found, creates one, or in the analysis only logs which of
// the two would happen. In a real pass a row with an existing product must be handled on the main
// thread, which run sees to.
ZNTVantoryImportEngine::Pass::RowEnd ZNTVantoryImportEngine::Pass::processRow(int index)
{
    readRow(index);
    reportProgress(index + 1);
    // The file's line, so the author finds the row in an editor even after quoted fields that
    // span lines.
    log(Bold, u"\nReading CSV line ", QString::number(m_engine.m_parsedArray->at(index).lineNumber()), u"\n");

    if (m_mainSKU.isEmpty()) {
        log(BoldRed, u"Found empty main SKU for key ", Format::VersionSKU, u": ");
        log(Red, u"aborting product import.");
        return RowEnd::Stop;
    }

    if (m_existing) {
        log(Bold, m_analysis ? u"\nImport will edit existing product with SKU: "
                             : u"\nEditing existing product with SKU: ");
        log(Plain, u"'", m_mainSKU, u"'\n");
        applyColumns(m_existing);
    } else if (m_analysis) {
        log(Bold, u"\nImport will create new product with SKU: ");
        log(Plain, u"'", m_mainSKU, u"'\n");
        applyColumns(nullptr);
    } else {
        log(Bold, u"\nCreating new product with SKU: ");
        log(Plain, u"'", m_mainSKU, u"'\n");
        // Nobody else sees the new product until it is handed over, so it is built here.
        const ZNTVantoryProductPtr product = ZNTVantoryProduct::create();
        // Emptied so that the product ends with just the versions the row names, since
        // applyVersionSlot adds one for each SKU it does not find.
        product->versions()->clear();
        applyColumns(product);
        // Added to the list only when complete, because a hand-over can follow at once and from
        // then on the page may hold the product.
        m_newProducts.append(product);
        if (m_clock.elapsed() - m_handedOverAt >= kReportIntervalMs)
            handOverNewProducts();
    }
    commitLog(false);
    return RowEnd::Next;
}

void ZNTVantoryImportEngine::Pass::reportProgress(int row)
{
    // One report per row would wake the main thread for every row.
    const int rowCount = int(m_engine.m_parsedArray->size());
    const qint64 now = m_clock.elapsed();
    // The last row is reported however short the wait, so the progress can reach its end. After a
    // report at 40 ms, a row at 50 ms is skipped and one at 55 ms is reported.
    if (row != rowCount && now - m_progressAt < kReportIntervalMs)
        return;
    m_progressAt = now;
    Dispatch::mainQueue().async([sink = m_sink, row] { sink->setProgressValue(row); });
}

void ZNTVantoryImportEngine::Pass::handOverNewProducts()
{
    m_handedOverAt = m_clock.elapsed();
    if (m_newProducts.isEmpty())
        return;
    // exchange leaves an empty list behind, so no product is handed over twice, and the block
    // holds its own references to the products and the sink.
    Dispatch::mainQueue().async(
        [sink = m_sink, products = std::exchange(m_newProducts, {})] { sink->addProducts(products); });
}

// A null product means that the analysis met an unknown SKU. The slots use the product to look for
// existing versions and options, in the analysis as well, and take a separate target for writing.
void ZNTVantoryImportEngine::Pass::applyColumns(const ZNTVantoryProductPtr &product)
{
    applyProductColumns(product);
    for (const Columns::Version &version : m_columns.versions)
        applyVersionSlot(product, version);
    for (const Columns::Option &option : m_columns.options)
        applyOptionSlot(product, option);
}

void ZNTVantoryImportEngine::Pass::applyProductColumns(const ZNTVantoryProductPtr &product)
{
    // The real pass always has a product; the analysis pass writes nothing.
    const ZNTVantoryProductPtr target = m_analysis ? nullptr : product;
    const Columns &c = m_columns;

    // This column and the next write the same export state, so the later one wins: with enabled
    // "1" and state "2" the product ends at 2.
    if (m_cells.has(c.exportEnabled)) {
        const bool enabled = Cells::yesNo(m_cells.cell(c.exportEnabled));
        logFound(c.exportEnabled.name, enabled);
        if (target)
            target->setExportState(enabled ? 1 : 0);
    }
    if (m_cells.has(c.exportState)) {
        const Value state = Cells::plainNumber(m_cells.cell(c.exportState));
        logFound(c.exportState.name, state);
        // The product holds a number; "no state" is 0, which is also how it publishes.
        if (target)
            target->setExportState(state.toInt());
    }
    if (m_cells.has(c.creationDate)) {
        const QDateTime created = m_dates.date(m_cells.cell(c.creationDate));
        logFound(c.creationDate.name, QStringView(m_dates.description(created)));
        if (target)
            target->setCreationDate(created);
    }

    const QStringView name = Cells::trimmedText(m_cells.cell(c.name));
    // A missing column reads as an empty cell, so it is logged as an error too. The product keeps
    // the name it has, and the rest of the row is still imported.
    if (name.isEmpty()) {
        log(BoldRed, u"Invalid product name for key '", c.name.name, u"': ");
        log(Red, u"empty product name.");
    } else {
        logFound(c.name.name, name);
        if (target)
            target->setName(name.toString());
    }

    for (const auto &[column, setter] : {std::pair{&c.categories, &ZNTVantoryProduct::setCategories},
                                         std::pair{&c.tags, &ZNTVantoryProduct::setTags}}) {
        const QStringView cell = m_cells.cell(*column);
        // An empty cell leaves the stored list as it is; a filled one replaces it whole.
        if (cell.isEmpty())
            continue;
        const QList<QStringView> parts = Cells::list(cell);
        logFound(column->name, parts);
        if (target)
            (target.get()->*setter)(arrayOfStrings(parts));
    }

    const QStringView shortDescription = Cells::trimmedText(m_cells.cell(c.shortDescription));
    if (!shortDescription.isEmpty()) {
        logFound(c.shortDescription.name, shortDescription);
        if (target)
            target->setShortDescription(shortDescription.toString());
    }
    const QString markdown = Cells::trimmedText(m_cells.cell(c.markdown)).toString();
    if (!markdown.isEmpty()) {
        logFound(c.markdown.name, QStringView(markdown));
        if (target) {
            // Order matters here: the HTML is made from the Markdown just stored, so it must
            // follow that setter.
            target->setLongDescriptionEditorType(ZNTVantoryProduct::Markdown);
            target->setLongDescriptionMarkdown(markdown);
            target->setLongDescriptionHTML(RWMarkdown::htmlString(target->longDescriptionMarkdown()));
        }
    }
    const QStringView html = Cells::trimmedText(m_cells.cell(c.html));
    // Handled after the Markdown, so a row that fills both ends with the HTML editor and this text
    // in place of the generated HTML.
    if (!html.isEmpty()) {
        logFound(c.html.name, html);
        if (target) {
            target->setLongDescriptionEditorType(ZNTVantoryProduct::HTML);
            target->setLongDescriptionHTML(html.toString());
        }
    }

    const QStringView resources = m_cells.cell(c.resources);
    if (!resources.isEmpty()) {
        const QList<QStringView> paths = Cells::list(resources);
        logFound(c.resources.name, paths);
        if (target) {
            // A new array replaces the resources the product had; "a.pdf|b.pdf" becomes two
            // entries with the identifier "URL".
            const ArrayPtr entries = Array::create();
            for (const QStringView path : paths)
                entries->append(Dictionary::create({{QStringLiteral("identifier"), QStringLiteral("URL")},
                                                    {QStringLiteral("path"), path.toString()}}));
            target->setResources(entries);
        }
    }
}

void ZNTVantoryImportEngine::Pass::applyVersionSlot(const ZNTVantoryProductPtr &product,
                                                    const Columns::Version &c)
{
    // A slot whose SKU column is not in the text is skipped without a word; one whose cell is
    // empty is logged, then skipped. For the first slot the cell is not empty here, as processRow
    // has already stopped the pass in that case.
    if (!c.sku.exists())
        return;
    const QStringView sku = Cells::trimmedText(m_cells.cell(c.sku));
    if (sku.isEmpty()) {
        log(Bold, u"Invalid SKU for key '", c.sku.name, u"': ");
        log(Plain, u"aborting version import.\n");
        return;
    }
    logFound(c.sku.name, sku);

    // The search runs on the product itself and not on a write target, so the analysis can tell an
    // edit from a new version. Letter case counts: "ab-1" does not find "AB-1".
    DictionaryPtr version;
    if (product) {
        for (const Value &item : *product->versions()) {
            const DictionaryPtr candidate = item.toDictionary();
            // As the product map reads SKUs: by their text.
            if (candidate && equalsExactly(candidate->value(SKUKey), sku)) {
                version = candidate;
                break;
            }
        }
    }
    if (version) {
        log(Bold, m_analysis ? u"Import will edit existing version with SKU: "
                             : u"Editing existing version with SKU: ");
    } else {
        log(Bold,
            m_analysis ? u"Import will create new version with SKU: " : u"Creating new version with SKU: ");
        if (!m_analysis) {
            version = ZNTVantoryProduct::defaultVersion();
            version->setValue(sku.toString(), SKUKey);
            product->versions()->append(version);
        }
    }
    log(Plain, u"'", sku, u"'\n");
    // Null in the analysis even when a version was found: each write below depends on it, so the
    // analysis leaves the product untouched.
    const DictionaryPtr target = m_analysis ? nullptr : version;

    const QStringView name = Cells::trimmedText(m_cells.cell(c.name));
    if (name.isEmpty()) {
        log(BoldRed, u"Found invalid version name in key '", c.name.name, u"': ");
        log(Red, u"empty version name.\n");
    } else {
        logFound(c.name.name, name);
        if (target)
            target->setValue(name.toString(), NameKey);
    }

    // Ties a column to its key and reader. Price and weight are read as floating numbers even for
    // "3"; a quantity of "3" stays an integer, and "3.5" becomes a floating number.
    struct NumberColumn {
        const Columns::Column &column;
        const QString &key;
        Value (*read)(QStringView);
    };
    static const QString QuantityKey = QStringLiteral("quantity");
    for (const NumberColumn &number : {NumberColumn{c.price, PriceKey, Cells::decimalNumber},
                                       NumberColumn{c.quantity, QuantityKey, Cells::plainNumber},
                                       NumberColumn{c.weight, WeightKey, Cells::decimalNumber}}) {
        if (!m_cells.has(number.column))
            continue;
        // A cell that is there but empty or unreadable, such as "abc", gives null, and that null
        // is passed on to the version; a row that lacks the column leaves the old value alone.
        const Value value = number.read(m_cells.cell(number.column));
        logFound(number.column.name, value);
        if (target)
            target->setValue(value, number.key);
    }

    // A slot without these columns still sets the delivery: not digital, shipped.
    bool digital = false;
    bool shipping = true;
    if (m_cells.has(c.digital)) {
        digital = Cells::yesNo(m_cells.cell(c.digital));
        logFound(c.digital.name, digital);
    }
    if (m_cells.has(c.shipping)) {
        shipping = Cells::yesNo(m_cells.cell(c.shipping));
        logFound(c.shipping.name, shipping);
    }
    if (target) {
        // The delivery's other keys (the chosen download files) have no column and are kept.
        DictionaryPtr delivery = target->dictionary(DeliveryKey);
        if (!delivery) {
            delivery = ZNTVantoryProduct::defaultDelivery();
            target->setValue(delivery, DeliveryKey);
        }
        static const QString DigitalKey = QStringLiteral("digital");
        static const QString ShippingKey = QStringLiteral("shipping");
        delivery->setValue(digital, DigitalKey);
        delivery->setValue(shipping, ShippingKey);
    }

    static const QString TaxesKey = QStringLiteral("taxes");
    static const QString AvailableKey = QStringLiteral("available");
    for (const auto &[column, key] :
         {std::pair{&c.taxes, &TaxesKey}, std::pair{&c.available, &AvailableKey}}) {
        if (!m_cells.has(*column))
            continue;
        const bool flag = Cells::yesNo(m_cells.cell(*column));
        logFound(column->name, flag);
        if (target)
            target->setValue(flag, *key);
    }
}

void ZNTVantoryImportEngine::Pass::applyOptionSlot(const ZNTVantoryProductPtr &product,
                                                   const Columns::Option &c)
{
    if (!c.type.exists())
        return;
    const QString type = Cells::trimmedText(m_cells.cell(c.type)).toString().toLower();
    if (!ZNTVantoryImportEngine::isValidOptionType(type)) {
        // An empty type is how a row without this option reads; it is not shown as an error.
        const quint8 red = type.isEmpty() ? 0 : Red;
        log(Bold | red, u"Found invalid option type for key '", c.type.name, u"': ");
        log(red, u"'", type, u"' (aborting option import)\n");
        return;
    }
    const QStringView name = Cells::trimmedText(m_cells.cell(c.name));
    if (name.isEmpty()) {
        log(Bold, u"Found empty option name for key '", c.name.name, u"': ");
        log(Plain, u"aborting option import.\n");
        return;
    }

    // Type and name together identify an option, in any letter case: "SELECT" and "size" find a
    // select named "Size", while a text option named "Size" is a different one. A match keeps its
    // stored spelling, as only a new option gets type and name written.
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
        log(Bold, m_analysis ? u"Import will edit existing option with name: "
                             : u"Editing existing option with name: ");
    } else {
        log(Bold,
            m_analysis ? u"Import will create new option with name: " : u"Creating new option with name: ");
        if (!m_analysis) {
            option = ZNTVantoryProduct::defaultOption();
            option->setValue(type, TypeKey);
            option->setValue(name.toString(), NameKey);
            product->options()->append(option);
        }
    }
    log(Plain, u"'", name, u"' (type is '", type, u"')\n");
    const DictionaryPtr target = m_analysis ? nullptr : option;

    if (m_cells.has(c.required)) {
        const bool required = Cells::yesNo(m_cells.cell(c.required));
        logFound(c.required.name, required);
        static const QString RequiredKey = QStringLiteral("required");
        if (target)
            target->setValue(required, RequiredKey);
    }
    static const QString MinKey = QStringLiteral("min");
    static const QString MaxKey = QStringLiteral("max");
    for (const auto &[column, key] : {std::pair{&c.min, &MinKey}, std::pair{&c.max, &MaxKey}}) {
        if (!m_cells.has(*column))
            continue;
        const Value value = Cells::decimalNumber(m_cells.cell(*column));
        logFound(column->name, value);
        if (target)
            target->setValue(value, *key);
    }
    static const QString MinDateKey = QStringLiteral("minDate");
    static const QString MaxDateKey = QStringLiteral("maxDate");
    static const QString MinDateEnabledKey = QStringLiteral("minDateEnabled");
    static const QString MaxDateEnabledKey = QStringLiteral("maxDateEnabled");
    for (const auto &[column, key, enabledKey] : {std::tuple{&c.minDate, &MinDateKey, &MinDateEnabledKey},
                                                  std::tuple{&c.maxDate, &MaxDateKey, &MaxDateEnabledKey}}) {
        if (!m_cells.has(*column))
            continue;
        // Date and switch are written together: "2024-05-01" stores the start of that day and
        // true, an empty cell stores null and false.
        const QDateTime limit = m_dates.date(m_cells.cell(*column));
        logFound(column->name, QStringView(m_dates.description(limit)));
        if (target) {
            target->setValue(dateValue(limit), *key);
            target->setValue(limit.isValid(), *enabledKey);
        }
    }

    // Passes the option itself and not target: the analysis needs it to look for existing values,
    // and applyOptionValues makes its own check before it writes. It is null when the analysis
    // meets a new option.
    const QStringView values = m_cells.cell(c.values);
    if (!values.isEmpty())
        applyOptionValues(c.values.name, values, option);
}

// Reads the list of values item by item. A bad item is logged and skipped, and the items after it
// are still read.
void ZNTVantoryImportEngine::Pass::applyOptionValues(const QString &column, QStringView cell,
                                                     const DictionaryPtr &option)
{
    for (const QStringView item : Cells::list(cell)) {
        const QList<QStringView> parts = optionValueParts(item, m_scratch);
        // "Red" has one part and "[Red][1.5]" two, so both are refused; "[Red][][]" has three and
        // is accepted, with a null price and weight.
        if (parts.size() != 3) {
            log(Bold, u"Found invalid option values for key '", column, u"': ");
            log(Plain, u"Expecting 3 tokens, found ", QString::number(parts.size()),
                u". Aborting option value import.\n");
            continue;
        }
        const QStringView name = Cells::trimmedText(parts.at(0));
        if (name.isEmpty()) {
            log(BoldRed, u"Found invalid option value name in '", item, u"': ");
            log(Red, u"empty option value name. Aborting option value import.\n");
            continue;
        }

        DictionaryPtr value;
        // Fetched again for each item, so an item finds values that earlier ones added: in a real
        // pass "[Red][1][]|[red][2][]" creates one value and then edits it, leaving the price at
        // 2.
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
            log(Bold, m_analysis ? u"Import will edit existing option value with name: "
                                 : u"Editing existing option value with name: ");
        } else {
            log(Bold, m_analysis ? u"Import will create new option value with name: "
                                 : u"Creating new option value with name: ");
            if (!m_analysis) {
                if (!list) {
                    list = Array::create();
                    option->setValue(list, ValuesKey);
                }
                value = ZNTVantoryProduct::defaultOptionValue();
                value->setValue(name.toString(), ValueKey);
                list->append(value);
            }
        }
        log(Plain, u"'", name, u"'\n");
        const DictionaryPtr target = m_analysis ? nullptr : value;

        // Price and weight are both written each time; an empty or unreadable part writes null
        // over the old number.
        const Value price = Cells::decimalNumber(parts.at(1));
        log(Bold, u"Found option value price in '", item, u"': ");
        log(Plain, u"'", Cells::description(price), u"'\n");
        if (target)
            target->setValue(price, PriceKey);
        const Value weight = Cells::decimalNumber(parts.at(2));
        log(Bold, u"Found option value weight in '", item, u"': ");
        log(Plain, u"'", Cells::description(weight), u"'\n");
        if (target)
            target->setValue(weight, WeightKey);
    }
}

// The queued work calls shared_from_this, so an engine has to be owned by a shared pointer from
// the start.
std::shared_ptr<ZNTVantoryImportEngine>
ZNTVantoryImportEngine::create(std::shared_ptr<ZNTVantoryImportSink> sink)
{
    return std::make_shared<ZNTVantoryImportEngine>(Private{}, std::move(sink));
}

ZNTVantoryImportEngine::ZNTVantoryImportEngine(Private, std::shared_ptr<ZNTVantoryImportSink> sink)
    : m_sink(std::move(sink))
{}

// Maps the SKU of each version to its product, so a row may name a product by any of its versions.
// Items that are not products and versions without a SKU are passed over, and a null list gives an
// empty map.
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
    // Rounded up, so that a small rest does not show as 0%: 1 unread byte of 1000 gives (100 +
    // 999) / 1000 = 1. An empty text gives 0 and avoids a division by zero.
    const qint64 percent =
        stop.totalBytes > 0 ? (100 * qint64(stop.unreadBytes) + stop.totalBytes - 1) / stop.totalBytes : 0;
    // arg replaces every place of the lowest marker, so the one stop.line fills both uses of %1;
    // the calls must stay in the markers' order.
    return QStringLiteral("CSV reading stopped at line %1, column %2: %3. Lines %1 to %4 were not read "
                          "(%5 bytes, %6% of the file).")
        .arg(stop.line)
        .arg(stop.column)
        .arg(reason)
        .arg(stop.lastLine)
        .arg(stop.unreadBytes)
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

// Takes the text over, then parses it and runs the analysis pass on a background queue. False
// means that a run is still under way and nothing was started.
bool ZNTVantoryImportEngine::startAnalysis(QString csvText, const ArrayPtr &products)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_sink->setImportState(ZNTVantoryImportState::Analysing);
    // The list as it stands now; its products are mapped on the import queue while the sheet
    // covers the window, so no edit of them runs meanwhile.
    const ArrayPtr page = Array::create();
    if (products)
        page->setItems(products->items());
    Dispatch::globalQueue(Dispatch::Priority::Low)
        .async([self = shared_from_this(), text = std::move(csvText), page]() mutable {
            const std::shared_ptr<ZNTVantoryImportSink> sink = self->m_sink;
            {
                // The rows take the text: it is held once, and the reader is gone before the pass.
                ZNTVantoryCSVParser parser(std::exchange(text, QString()), Format::Separator, true, {});
                // Names and stop are read after the rows, because the parse completes both: extra
                // columns add names. They must also be copied out before the parser goes at the
                // end of this block.
                self->m_parsedArray = parser.takeParsedRows();
                self->m_fieldNames = self->m_parsedArray ? parser.fieldNames() : QStringList();
                self->m_readStop = parser.stop();
            }
            Dispatch::mainQueue().async([sink, rows = self->m_parsedArray.value_or(QList<ZNTVantoryCSVRow>()),
                                         names = self->m_fieldNames] { sink->rowsParsed(rows, names); });
            self->m_productDictionary = productDictionaryForProducts(page);
            self->import(true);
            Dispatch::mainQueue().async([self] {
                // Cleared before the sink hears of the new state, so that the sink can start the
                // import from that very call.
                self->m_busy = false;
                self->m_sink->setImportState(ZNTVantoryImportState::Ready);
            });
        });
    return true;
}

// Drops rows, names, stop and product map together. While a pass runs it does nothing, since the
// pass holds a pointer to the current row and reads the list.
void ZNTVantoryImportEngine::releaseRows()
{
    if (m_busy)
        return;
    m_parsedArray.reset();
    m_fieldNames.clear();
    m_readStop = ZNTVantoryCSVParser::Stop();
    m_productDictionary.clear();
}

// Runs the real pass on what startAnalysis left behind. After releaseRows there are no rows, so
// the pass logs that the import is aborted and writes no product; the state still ends at Done.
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
