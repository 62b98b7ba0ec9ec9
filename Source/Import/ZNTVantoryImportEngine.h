#pragma once
// The two-pass import of product CSV rows into a page's products. Each row names its product
// by its main SKU, up to ten versions by SKU and up to ten options by type and name with
// their values by name; what is not found is created. The analysis pass reads, matches and
// logs what the import would do and changes nothing; the real pass makes the same decisions
// and writes them. Both run on the import queue and report through a sink.

#include "ZNTVantoryCSVParser.h"
#include "ZNTVantoryCSVRow.h"
#include "ZNTVantoryImportSink.h"

#include "Platform/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ZNTVantoryProduct;
using ZNTVantoryProductPtr = std::shared_ptr<ZNTVantoryProduct>;

class ZNTVantoryImportEngine final : public std::enable_shared_from_this<ZNTVantoryImportEngine> {
    struct Private {
        explicit Private() = default;
    };

public:
    // Version SKU to the product that holds it.
    using ProductDictionary = QHash<QString, ZNTVantoryProductPtr>;

    // The engine keeps the sink until its last queued report has run.
    static std::shared_ptr<ZNTVantoryImportEngine> create(std::shared_ptr<ZNTVantoryImportSink> sink);
    ZNTVantoryImportEngine(Private, std::shared_ptr<ZNTVantoryImportSink> sink);

    // The rows and column names of the text (from the CSV reader) and the page's products by
    // version SKU. Set them while no pass runs; startAnalysis sets all three itself.
    const std::optional<QList<ZNTVantoryCSVRow>> &parsedArray() const { return m_parsedArray; }
    void setParsedArray(std::optional<QList<ZNTVantoryCSVRow>> rows) { m_parsedArray = std::move(rows); }
    const QStringList &fieldNames() const { return m_fieldNames; }
    void setFieldNames(QStringList names) { m_fieldNames = std::move(names); }
    // Where the reader stopped before the end of the text, if it did: each pass logs it.
    const ZNTVantoryCSVParser::Stop &readStop() const { return m_readStop; }
    void setReadStop(const ZNTVantoryCSVParser::Stop &stop) { m_readStop = stop; }
    const ProductDictionary &productDictionary() const { return m_productDictionary; }
    void setProductDictionary(ProductDictionary products) { m_productDictionary = std::move(products); }

    // Every version SKU of `products` (ZNTVantoryProduct objects) mapped to its product; a
    // later version with the same SKU wins, a version without SKU adds nothing.
    static ProductDictionary productDictionaryForProducts(const ArrayPtr &products);

    // `import:` One pass over the rows on the calling thread: the analysis pass with
    // `analysis` true, else the real pass. The real pass edits a product the page already
    // holds on the main thread, one row at a time, so the editor never sees a half-written
    // record; a new product is built on the calling thread and handed to the sink's
    // addProduct on the main queue once complete. Must not run on the main thread while
    // the main thread waits for it.
    void import(bool analysis);

    // The log's line about a text the reader did not read to its end (no line break).
    static QString readStopText(const ZNTVantoryCSVParser::Stop &stop);

    // Yes when the trimmed text is "1" or "yes" in any letter case.
    static bool boolWithString(const QString &text);
    // Yes for text, textarea, date, time, number, select, checkbox and radio in any letter case.
    static bool isValidOptionType(const QString &text);

    // Main thread. On the import queue maps `products` by version SKU, parses `csvText`,
    // hands the rows to the sink's preview and runs the analysis pass, reporting the states
    // Analysing and then Ready. Answers false (and does nothing) while a pass runs.
    bool startAnalysis(QString csvText, const ArrayPtr &products);
    // Main thread. Runs the real pass over the analysed rows on the import queue, reporting
    // Importing and then Done. Answers false while a pass runs.
    bool startImport();
    // Main thread, while no pass runs: lets go of the rows, their text and the page's products
    // once the sheet is closed.
    void releaseRows();
    // Main thread: a pass queued by startAnalysis or startImport has not reported its end.
    bool isBusy() const { return m_busy; }

private:
    class Pass;

    std::shared_ptr<ZNTVantoryImportSink> m_sink;
    std::optional<QList<ZNTVantoryCSVRow>> m_parsedArray;
    QStringList m_fieldNames;
    ZNTVantoryCSVParser::Stop m_readStop;
    ProductDictionary m_productDictionary;
    bool m_busy = false;
};
