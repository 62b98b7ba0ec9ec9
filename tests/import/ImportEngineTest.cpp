/*
 * Runs the CSV import engine over short texts and checks what it logs as well as what it changes.
 * The fixture holds one product with two versions and an option; its run() parses a text, hands
 * the engine the rows, field names and known products, makes one pass and then drains the main
 * queue, through which the results arrive. An analysis pass must report its decisions and change
 * nothing; a real pass edits matched records in place and hands new products to the sink. Further
 * tests use the engine's own queue, the cell readers and a round trip through the CSV exporter.
 */
#include "ImportTestSupport.h"

#include "Source/Import/ZNTVantoryCSVExporter.h"
#include "Source/Import/ZNTVantoryImportCells.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

#include "TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

// GoogleTest finds this function through the namespace of its argument, so it stays outside the
// unnamed namespace below. With it, a failed comparison prints the text and its style instead of
// raw bytes.
void PrintTo(const LoggedLine &line, std::ostream *os)
{
    *os << '"' << line.text.toStdString() << '"' << (line.bold ? " bold" : "") << (line.red ? " red" : "");
}

namespace {

namespace Cells = ZNTVantoryImportCells;

// The fields are the text, bold and red, in that order; red lines are written out in the tests.
LoggedLine plain(const QString &text)
{
    return {text, false, false};
}
LoggedLine bold(const QString &text)
{
    return {text, true, false};
}

// Holds one product called "Shirt" with versions A1 and A2 and a select option "Colour" with the
// value "Red". The members keep handles to the inner records, so a test can tell a record edited
// in place from one that was replaced.
class ImportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        existing = ZNTVantoryProduct::create();
        existing->setName(QStringLiteral("Shirt"));
        // A new product already has one version, which becomes A1. The handle refers to the
        // product's own record, so edits made by the engine show through it.
        firstVersion = existing->versions()->first().toDictionary();
        firstVersion->setValue(QStringLiteral("A1"), QStringLiteral("SKU"));
        secondVersion = ZNTVantoryProduct::defaultVersion();
        secondVersion->setValue(QStringLiteral("A2"), QStringLiteral("SKU"));
        // The value comes first and the key second in setValue(). These download files have no CSV
        // column in the tests, so they show whether an import keeps what it doesn't name.
        secondVersion->dictionary(QStringLiteral("delivery"))
            ->setValue(Array::create({QStringLiteral("shirt.zip")}), QStringLiteral("files"));
        existing->versions()->append(secondVersion);
        option = ZNTVantoryProduct::defaultOption();
        option->setValue(QStringLiteral("select"), QStringLiteral("type"));
        option->setValue(QStringLiteral("Colour"), QStringLiteral("name"));
        red = ZNTVantoryProduct::defaultOptionValue();
        red->setValue(QStringLiteral("Red"), QStringLiteral("value"));
        // A price of 1 differs from the 2.5 in the editing text, so an update can be seen.
        red->setValue(1.0, QStringLiteral("price"));
        option->array(QStringLiteral("values"))->append(red);
        existing->options()->append(option);
        products->append(existing);
    }

    // One pass on this (the main) thread, then the main-queue work it queued.
    void run(const QString &csv, bool analysis)
    {
        const ParsedText parsed = parse(csv);
        engine->setParsedArray(parsed.rows);
        // Without rows the engine gets an empty list of names, whatever the parser found in the
        // header.
        engine->setFieldNames(parsed.rows ? parsed.fieldNames : QStringList());
        // Built anew from the products as they now stand, so a second run() matches against the
        // present records. Products handed to the sink are not put into this list.
        engine->setProductDictionary(ZNTVantoryImportEngine::productDictionaryForProducts(products));
        engine->import(analysis);
        // Reports and added products are queued for the main thread. Without this the checks would
        // read a log that is not complete yet.
        TestSupport::processEvents();
    }

    // The product that a real pass over one row created.
    ZNTVantoryProductPtr imported(const QString &csv)
    {
        // Expects exactly one new product, so a test that calls this in a loop has to clear
        // sink->added first. The function returns a value, which rules out an ASSERT; an empty
        // list therefore falls back to a fresh product, and the caller never gets null.
        run(csv, false);
        EXPECT_EQ(sink->added.size(), 1);
        return sink->added.isEmpty() ? ZNTVantoryProduct::create() : sink->added.first();
    }

    bool shows(const QList<LoggedLine> &lines) const
    {
        // The lines are looked for as one piece, so they must follow each other directly and have
        // the same style.
        return styledText(sink->shown).contains(styledText(lines));
    }

    // Declared before the engine because members are initialised in this order and the engine is
    // created with the sink.
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<ZNTVantoryImportEngine> engine = ZNTVantoryImportEngine::create(sink);
    ArrayPtr products = Array::create();
    ZNTVantoryProductPtr existing;
    DictionaryPtr firstVersion;
    DictionaryPtr secondVersion;
    DictionaryPtr option;
    DictionaryPtr red;
};

// The first row edits product A1, adds a version "a2" in slot 1 and lists two option values, split
// at "|" and written as [name][price][weight]. The second row creates a product and leaves slot 1
// blank.
const QString kEditingCSV = QStringLiteral(
    "versionSKU,productName,productExportState,versionName,versionPrice,versionSKU1,versionName1,"
    "versionDigital1,optionType,optionName,optionValues\n"
    "A1,Big shirt,0,Small,12.5,a2,Lower,1,SELECT,colour,[red][2.5][0.3]|[Blue][3][]\n"
    "NEW1,New thing,1,Only,4,,,,text,Engraving,\n");

TEST_F(ImportEngineTest, TextWithoutRowsOrMainSKUColumnLogsOneLineAndChangesNothing)
{
    // The first text has rows but no versionSKU column, the next two have a header without rows,
    // and the last is empty. They must end the same way.
    const QString texts[] = {QStringLiteral("productName\nCup\n"), QStringLiteral("versionSKU\n"),
                             QStringLiteral("versionSKU,productName\n"), QString()};
    for (const QString &text : texts) {
        for (const bool analysis : {true, false}) {
            SCOPED_TRACE(text.toStdString() + (analysis ? " analysis" : " import"));
            // A fresh sink and engine for each run, so one run's log and events can't be taken for
            // the next one's.
            sink = std::make_shared<RecordingSink>();
            engine = ZNTVantoryImportEngine::create(sink);
            // The archived bytes serve as a snapshot of the products, nested records included;
            // equal bytes afterwards mean nothing was touched.
            const QByteArray before = KeyedArchiver::archivedData(products);
            run(text, analysis);
            const QList<LoggedLine> expected{
                bold(analysis ? QStringLiteral("Analyzing CSV file...\n")
                              : QStringLiteral("Starting import...\n")),
                {QStringLiteral("CSV doesn't containg valid 'versionSKU' data. Please check your CSV file "
                                "format. Import aborted.\n"),
                 true, true}};
            EXPECT_EQ(sink->shown, merged(expected));
            // The pass stops before it sets a progress maximum, so neither a progress value nor a
            // flush may follow.
            EXPECT_EQ(sink->events, QStringList{QStringLiteral("clear")});
            EXPECT_FALSE(sink->everCached);
            EXPECT_EQ(KeyedArchiver::archivedData(products), before);
        }
    }
}

TEST_F(ImportEngineTest, AnalysisLogsEveryDecisionExactly)
{
    // "a||b" must be read as three categories with an empty one in the middle, which the log shows
    // as "". The row has no versionName column; that gives a red line but does not stop the pass.
    run(QStringLiteral("versionSKU,productName,productCategories\nX1,Cup,a||b\n"), true);
    const QList<LoggedLine> expected{
        bold(QStringLiteral("Analyzing CSV file...\n")),
        bold(QStringLiteral("CSV contains header at line 1 and 1 data lines with keys: ")),
        plain(QStringLiteral("(\n    versionSKU,\n    productName,\n    productCategories\n)\n")),
        bold(QStringLiteral("\nReading CSV line 2\n")),
        bold(QStringLiteral("\nImport will create new product with SKU: ")),
        plain(QStringLiteral("'X1'\n")),
        bold(QStringLiteral("Found 'productName': ")),
        plain(QStringLiteral("'Cup'\n")),
        bold(QStringLiteral("Found 'productCategories': ")),
        plain(QStringLiteral("'(\n    a,\n    \"\",\n    b\n)'\n")),
        bold(QStringLiteral("Found 'versionSKU': ")),
        plain(QStringLiteral("'X1'\n")),
        bold(QStringLiteral("Import will create new version with SKU: ")),
        plain(QStringLiteral("'X1'\n")),
        {QStringLiteral("Found invalid version name in key 'versionName': "), true, true},
        {QStringLiteral("empty version name.\n"), false, true},
    };
    EXPECT_EQ(sink->shown, merged(expected));
    // The maximum is the number of data rows, without the header, and the value is counted up once
    // per row. The flush comes last, after which the sink must not hold text back.
    EXPECT_EQ(sink->events, (QStringList{QStringLiteral("clear"), QStringLiteral("maximum 1"),
                                         QStringLiteral("value 1"), QStringLiteral("flush")}));
    EXPECT_FALSE(sink->cachedNow());
    EXPECT_TRUE(sink->added.isEmpty());
}

TEST_F(ImportEngineTest, AnalysisPassMatchesExistingRecordsAndChangesNothing)
{
    const QByteArray before = KeyedArchiver::archivedData(products);
    // The same text as in the real pass below, so the two tests can be compared decision by
    // decision.
    run(kEditingCSV, true);
    EXPECT_EQ(KeyedArchiver::archivedData(products), before);
    EXPECT_TRUE(sink->added.isEmpty());

    const QString log = sink->shownText();
    // Looks for each line on its own, so the order is not checked here. The invalid SKU comes from
    // the second row, where versionSKU1 is blank.
    for (const char *expected : {
             "\nImport will edit existing product with SKU: 'A1'\n",
             "Import will edit existing version with SKU: 'A1'\n",
             // Version SKUs match with letter case.
             "Import will create new version with SKU: 'a2'\n",
             // Options and values match without it.
             "Import will edit existing option with name: 'colour' (type is 'select')\n",
             "Import will edit existing option value with name: 'red'\n",
             "Import will create new option value with name: 'Blue'\n",
             "\nImport will create new product with SKU: 'NEW1'\n",
             "Import will create new option with name: 'Engraving' (type is 'text')\n",
             "Invalid SKU for key 'versionSKU1': aborting version import.\n",
         })
        EXPECT_TRUE(log.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(ImportEngineTest, RealPassEditsExistingRecordsInPlaceAndCreatesTheRest)
{
    run(kEditingCSV, false);

    EXPECT_EQ(existing->name(), QStringLiteral("Big shirt"));
    // The cell holds "0", so the state must be stored as zero and not be taken for a missing
    // value.
    EXPECT_EQ(existing->exportState(), 0);
    EXPECT_EQ(firstVersion->string(QStringLiteral("name")), QStringLiteral("Small"));
    EXPECT_EQ(firstVersion->value(QStringLiteral("price")), Value(12.5));
    // Two stored versions plus the new "a2". The stored A2 differs in letter case, so it must
    // remain the very same record in second place.
    ASSERT_EQ(existing->versions()->count(), 3);
    EXPECT_TRUE(existing->versions()->at(1).isSame(secondVersion));
    const DictionaryPtr lower = existing->versions()->at(2).toDictionary();
    EXPECT_EQ(lower->string(QStringLiteral("SKU")), QStringLiteral("a2"));
    EXPECT_EQ(lower->string(QStringLiteral("name")), QStringLiteral("Lower"));
    // The digital cell is "1". No shipping column is given, and the version is still marked as
    // shipped.
    EXPECT_EQ(lower->dictionary(QStringLiteral("delivery"))->value(QStringLiteral("digital")), Value(true));
    EXPECT_EQ(lower->dictionary(QStringLiteral("delivery"))->value(QStringLiteral("shipping")), Value(true));

    // The matched option keeps its stored type and name; the matched value stays in place.
    ASSERT_EQ(existing->options()->count(), 1);
    // The cells say "SELECT" and "colour". They are good enough to find the option but must not
    // overwrite how it is spelled.
    EXPECT_EQ(option->string(QStringLiteral("name")), QStringLiteral("Colour"));
    const ArrayPtr values = option->array(QStringLiteral("values"));
    ASSERT_EQ(values->count(), 2);
    // isSame() asks for the same record, not an equal one: a replacement with the same contents
    // would fail.
    EXPECT_TRUE(values->at(0).isSame(red));
    EXPECT_EQ(red->string(QStringLiteral("value")), QStringLiteral("Red"));
    EXPECT_EQ(red->value(QStringLiteral("price")), Value(2.5));
    EXPECT_EQ(red->value(QStringLiteral("weight")), Value(0.3));
    const DictionaryPtr blue = values->at(1).toDictionary();
    EXPECT_EQ(blue->string(QStringLiteral("value")), QStringLiteral("Blue"));
    EXPECT_EQ(blue->value(QStringLiteral("price")), Value(3.0));
    // The weight in [Blue][3][] is empty, so the key has to be absent, not zero.
    EXPECT_FALSE(blue->contains(QStringLiteral("weight")));
    // A new value needs an identifier of its own, or the two values could not be told apart.
    EXPECT_NE(blue->integer(QStringLiteral("id")), red->integer(QStringLiteral("id")));

    // The new product holds only what its row names: its default version is gone.
    ASSERT_EQ(sink->added.size(), 1);
    const ZNTVantoryProductPtr created = sink->added.first();
    EXPECT_EQ(created->name(), QStringLiteral("New thing"));
    // A product starts with a default version, as SetUp() relies on. The import must drop it, or
    // the product would have two versions here.
    ASSERT_EQ(created->versions()->count(), 1);
    EXPECT_EQ(created->versions()->first().toDictionary()->string(QStringLiteral("SKU")),
              QStringLiteral("NEW1"));
    ASSERT_EQ(created->options()->count(), 1);
    EXPECT_EQ(created->options()->first().toDictionary()->string(QStringLiteral("type")),
              QStringLiteral("text"));

    const QString log = sink->shownText();
    for (const char *expected :
         {"Starting import...\n", "\nEditing existing product with SKU: 'A1'\n",
          "Editing existing version with SKU: 'A1'\n", "Creating new version with SKU: 'a2'\n",
          "Editing existing option with name: 'colour' (type is 'select')\n",
          "Editing existing option value with name: 'red'\n", "Creating new option value with name: 'Blue'\n",
          "\nCreating new product with SKU: 'NEW1'\n"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(ImportEngineTest, MainSKUOfASecondVersionEditsThatVersionAndKeepsItsDownloadFiles)
{
    // A2 is the SKU of the second version, yet it has to lead to the product that owns it. The
    // version count stays 2, so nothing may be appended.
    run(QStringLiteral("versionSKU,versionName\nA2,Renamed\n"), false);
    EXPECT_TRUE(sink->added.isEmpty());
    ASSERT_EQ(existing->versions()->count(), 2);
    EXPECT_EQ(secondVersion->string(QStringLiteral("name")), QStringLiteral("Renamed"));
    // Without delivery columns the slot still sets not digital, shipped.
    const DictionaryPtr delivery = secondVersion->dictionary(QStringLiteral("delivery"));
    EXPECT_EQ(delivery->value(QStringLiteral("digital")), Value(false));
    EXPECT_EQ(delivery->value(QStringLiteral("shipping")), Value(true));
    // The slot writes two delivery keys but must do so inside the stored dictionary; replacing
    // that dictionary would lose the files.
    EXPECT_EQ(delivery->value(QStringLiteral("files")), Value(Array::create({QStringLiteral("shirt.zip")})));
}

TEST_F(ImportEngineTest, BlankMainSKUEndsThePassAfterTheRowsBeforeIt)
{
    run(QStringLiteral("versionSKU,productName\nN1,One\nN2,Two\n  ,Three\nN4,Four\n"), false);
    ASSERT_EQ(sink->added.size(), 2);
    EXPECT_EQ(sink->added[0]->name(), QStringLiteral("One"));
    EXPECT_EQ(sink->added[1]->name(), QStringLiteral("Two"));
    const QList<LoggedLine> end{{QStringLiteral("Found empty main SKU for key versionSKU: "), true, true},
                                {QStringLiteral("aborting product import."), false, true}};
    // Guards the mid() below, which needs at least two lines.
    ASSERT_GE(sink->shown.size(), 2);
    EXPECT_EQ(sink->shown.mid(sink->shown.size() - 2), end);
    EXPECT_TRUE(sink->shownText().contains(QStringLiteral("\nReading CSV line 4\n")));
    EXPECT_FALSE(sink->shownText().contains(QStringLiteral("Reading CSV line 5")));
    // A pass that stops early still has to flush, or its last lines would stay in the cache
    // unseen.
    EXPECT_FALSE(sink->cachedNow());
    EXPECT_EQ(sink->events.last(), QStringLiteral("flush"));
}

TEST_F(ImportEngineTest, NewMainSKUOnTwoRowsGivesTwoProducts)
{
    const QString csv = QStringLiteral("versionSKU\nD\nD\n");
    // An analysis adds nothing to the sink, so the two products counted below come from the real
    // pass alone.
    run(csv, true);
    EXPECT_EQ(sink->shownText().count(QStringLiteral("\nImport will create new product with SKU: 'D'\n")), 2);
    run(csv, false);
    // The second row must not be matched with the product the first row has just created: rows are
    // compared with the products known before the pass. Each product gets an id of its own.
    ASSERT_EQ(sink->added.size(), 2);
    EXPECT_NE(sink->added[0]->id(), sink->added[1]->id());
    for (const ZNTVantoryProductPtr &product : sink->added)
        EXPECT_EQ(product->versions()->first().toDictionary()->string(QStringLiteral("SKU")),
                  QStringLiteral("D"));
}

TEST_F(ImportEngineTest, ExportStateCells)
{
    struct Case {
        const char *columns;
        const char *cells;
        qint64 state;
    };
    // " YES " counts as yes after trimming and without regard to case, whereas "true" does not and
    // gives 0. When both columns are present the state wins: 1 and -1 give -1. A state that is not
    // a number gives 0.
    const Case cases[] = {
        {"productExportEnabled", " YES ", 1},
        {"productExportEnabled", "true", 0},
        {"productExportEnabled,productExportState", "1,-1", -1},
        {"productExportState", "-1", -1},
        {"productExportState", "abc", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.columns) + " = " + c.cells);
        // imported() counts the products in the sink, so the one from the previous case must go
        // first.
        sink->added.clear();
        // A case may name several columns: "1,-1" turns the data row into S,1,-1.
        const ZNTVantoryProductPtr product = imported(
            QStringLiteral("versionSKU,%1\nS,%2\n").arg(QLatin1String(c.columns), QLatin1String(c.cells)));
        EXPECT_EQ(product->exportState(), c.state);
    }
}

TEST_F(ImportEngineTest, VersionSlotsReadZeroToNineAndSkipABlankSKU)
{
    // The plain versionSKU is slot 0 and numbered slots go up to 9, so versionSKU10 is ignored.
    // The missing slots 1 and 2 and the blank slot 3 don't end the search; slot 4 is still read.
    const ZNTVantoryProductPtr product =
        imported(QStringLiteral("versionSKU,versionSKU3,versionSKU4,versionSKU10\nS,,S4,S10\n"));
    QStringList skus;
    for (const Value &version : *product->versions())
        skus << version.toDictionary()->string(QStringLiteral("SKU"));
    EXPECT_EQ(skus, (QStringList{QStringLiteral("S"), QStringLiteral("S4")}));
    EXPECT_TRUE(shows({bold(QStringLiteral("Invalid SKU for key 'versionSKU3': ")),
                       plain(QStringLiteral("aborting version import.\n"))}));
    // A column out of range is not mentioned as a skipped version either, nor by the listing of
    // its cell.
    EXPECT_FALSE(sink->shownText().contains(QStringLiteral("S10")));
}

TEST_F(ImportEngineTest, OptionTypeCells)
{
    struct Case {
        const char *cell;
        const char *storedType; // nullptr: the slot is skipped
        bool red;
    };
    // "Select" is accepted and stored in lower case. An unknown type is logged in red, while an
    // empty one skips the option in the same words without the red.
    const Case cases[] = {{"Select", "select", false}, {"dropdown", nullptr, true}, {"", nullptr, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        sink->added.clear();
        const QString type = QString::fromUtf8(c.cell);
        const ZNTVantoryProductPtr product =
            imported(QStringLiteral("versionSKU,optionType,optionName\nS,%1,Size\n").arg(type));
        if (c.storedType) {
            // Asserted before first() is used, as a skipped option would leave the list empty.
            ASSERT_EQ(product->options()->count(), 1);
            EXPECT_EQ(product->options()->first().toDictionary()->string(QStringLiteral("type")),
                      QString::fromUtf8(c.storedType));
            continue;
        }
        // The product itself must still be created; a bad option type costs just the option.
        EXPECT_TRUE(product->options()->isEmpty());
        EXPECT_TRUE(
            shows({{QStringLiteral("Found invalid option type for key 'optionType': "), true, c.red},
                   {QStringLiteral("'%1' (aborting option import)\n").arg(type.toLower()), false, c.red}}));
    }
}

TEST_F(ImportEngineTest, OptionValueItems)
{
    struct Case {
        const char *cell;
        int values;
        QList<LoggedLine> lines;
    };
    // An item needs three bracketed tokens and a name that isn't blank. [Red][1.5] has two tokens
    // and is refused, and so is the name of one space. [Red][][] is accepted, with its empty price
    // and weight logged as '(null)'.
    const Case cases[] = {
        {"[Red][1.5][0]",
         1,
         {bold(QStringLiteral("Found option value price in '[Red][1.5][0]': ")), plain("'1.5'\n")}},
        {"[Red][1.5]",
         0,
         {bold(QStringLiteral("Found invalid option values for key 'optionValues': ")),
          plain(QStringLiteral("Expecting 3 tokens, found 2. Aborting option value import.\n"))}},
        {"[ ][1][1]",
         0,
         {{QStringLiteral("Found invalid option value name in '[ ][1][1]': "), true, true},
          {QStringLiteral("empty option value name. Aborting option value import.\n"), false, true}}},
        {"[Red][][]",
         1,
         {bold(QStringLiteral("Found option value weight in '[Red][][]': ")), plain("'(null)'\n")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        sink->added.clear();
        const ZNTVantoryProductPtr product =
            imported(QStringLiteral("versionSKU,optionType,optionName,optionValues\nS,select,Size,\"%1\"\n")
                         .arg(c.cell));
        // Read even where no value is expected: the option is created all the same and its list
        // stays empty.
        const ArrayPtr values = product->options()->first().toDictionary()->array(QStringLiteral("values"));
        ASSERT_EQ(values->count(), c.values);
        EXPECT_TRUE(shows(c.lines));
        if (c.values == 0)
            continue;
        const DictionaryPtr value = values->first().toDictionary();
        EXPECT_EQ(value->string(QStringLiteral("value")), QStringLiteral("Red"));
        // An empty token leaves the key out, while a written 0 is stored as 0.0. Both must hold,
        // so that "no weight given" and "weighs nothing" remain different.
        if (QByteArray(c.cell) == "[Red][][]") {
            EXPECT_FALSE(value->contains(QStringLiteral("price")));
            EXPECT_FALSE(value->contains(QStringLiteral("weight")));
        } else {
            EXPECT_EQ(value->value(QStringLiteral("price")), Value(1.5));
            EXPECT_EQ(value->value(QStringLiteral("weight")), Value(0.0));
        }
    }
}

TEST_F(ImportEngineTest, DateLimitsAreEnabledOnlyByADate)
{
    // The minimum cell is empty and the maximum is given, so one row shows both outcomes.
    const ZNTVantoryProductPtr product = imported(QStringLiteral(
        "versionSKU,optionType,optionName,optionMinDate,optionMaxDate\nS,date,When,,2025-03-01\n"));
    const DictionaryPtr limits = product->options()->first().toDictionary();
    EXPECT_EQ(limits->value(QStringLiteral("minDateEnabled")), Value(false));
    EXPECT_FALSE(limits->contains(QStringLiteral("minDate")));
    EXPECT_EQ(limits->value(QStringLiteral("maxDateEnabled")), Value(true));
    // A date without a time becomes midnight in local time.
    EXPECT_EQ(limits->value(QStringLiteral("maxDate")).toDate(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
}

TEST_F(ImportEngineTest, MarkdownIsRenderedUnlessAnHTMLCellFollows)
{
    // Inline HTML in the Markdown cell must pass through unchanged next to the rendered emphasis.
    const ZNTVantoryProductPtr markdown =
        imported(QStringLiteral("versionSKU,productLongDescriptionMarkdown\nS,*hi* <u>there</u>\n"));
    EXPECT_EQ(markdown->longDescriptionEditorType(), ZNTVantoryProduct::Markdown);
    EXPECT_EQ(markdown->longDescriptionHTML(), QStringLiteral("<p><em>hi</em> <u>there</u></p>\n"));

    // Makes room for the second product, as imported() expects to find just one.
    sink->added.clear();
    const ZNTVantoryProductPtr both = imported(QStringLiteral(
        "versionSKU,productLongDescriptionMarkdown,productLongDescriptionHTML\nS,*hi*,<b>x</b>\n"));
    // The HTML cell decides the editor type and the published HTML, but the Markdown source is
    // kept beside it and not thrown away.
    EXPECT_EQ(both->longDescriptionEditorType(), ZNTVantoryProduct::HTML);
    EXPECT_TRUE(both->enableLongDescriptionHTMLEditing());
    EXPECT_EQ(both->longDescriptionHTML(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(both->longDescriptionMarkdown(), QStringLiteral("*hi*"));
}

TEST_F(ImportEngineTest, ProductListsAndImagesReplaceTheOldOnes)
{
    // The tags cell "new|" ends in a separator and so gives two tags, the second one empty.
    // 2024-02-29 exists because 2024 is a leap year.
    const ZNTVantoryProductPtr product = imported(
        QStringLiteral("versionSKU,productCategories,productTags,productResources,productCreationDate\n"
                       "S,Tea|Cups,new|,images/a.jpg|http://example.com/b.png,2024-02-29\n"));
    EXPECT_EQ(product->categories()->items(), (QList<Value>{QStringLiteral("Tea"), QStringLiteral("Cups")}));
    EXPECT_EQ(product->tags()->items(), (QList<Value>{QStringLiteral("new"), QStringLiteral("")}));
    ASSERT_EQ(product->resources()->count(), 2);
    // The second image has a full web address, whose colon and slashes must not be cut up when the
    // cell is split at "|".
    const DictionaryPtr image = product->resources()->at(1).toDictionary();
    EXPECT_EQ(image->string(QStringLiteral("identifier")), QStringLiteral("URL"));
    EXPECT_EQ(image->string(QStringLiteral("path")), QStringLiteral("http://example.com/b.png"));
    EXPECT_EQ(product->creationDate(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

// Through the import queue, as the sheet runs it: the reports reach the main thread in
// order, and the page's own products are edited there only.
TEST_F(ImportEngineTest, QueuedPassesReportInOrderAndEditThePageOnTheMainThread)
{
    // Notes for each edit of the two observed names whether it ran on the main thread. The
    // observers refer to this local list, so they are removed at the end of the test.
    QList<bool> editedOnMain;
    firstVersion->addObserver(this, QStringLiteral("name"),
                              [&](const QString &) { editedOnMain << Dispatch::isMainThread(); });
    existing->addObserver(this, ZNTVantoryProduct::NameKey,
                          [&](const QString &) { editedOnMain << Dispatch::isMainThread(); });

    const QString csv =
        QStringLiteral("versionSKU,versionName,productName\nA1,Renamed,Shirt\nNEW,Only,New\n");
    // The analysis takes the text and the products. The import afterwards takes no arguments and
    // works on what the analysis was given.
    ASSERT_TRUE(engine->startAnalysis(csv, products));
    EXPECT_FALSE(engine->startImport()) << "one pass at a time";
    // Lets the event loop run while waiting, as the reports from the import queue need it to be
    // delivered.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !engine->isBusy(); }));
    EXPECT_TRUE(editedOnMain.isEmpty());
    ASSERT_EQ(sink->events.size(), 8);
    // The size of the text is reported before the log is cleared, and the progress follows row by
    // row. The flush has to come before "Ready", so the log is complete when the status says so.
    EXPECT_EQ(sink->events.mid(0, 6),
              (QStringList{"Analysing", "rows 2 columns 3", "clear", "maximum 2", "value 1", "value 2"}));
    EXPECT_EQ(sink->events.at(6), QStringLiteral("flush"));
    EXPECT_EQ(sink->events.at(7), QStringLiteral("Ready"));

    // Leaves just the second pass to be counted below.
    sink->events.clear();
    ASSERT_TRUE(engine->startImport());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !engine->isBusy(); }));
    ASSERT_EQ(sink->events.size(), 8);
    // No line about rows and columns this time, as nothing is parsed again. The new product is
    // added after both rows have been counted.
    EXPECT_EQ(sink->events.mid(0, 6),
              (QStringList{"Importing", "clear", "maximum 2", "value 1", "value 2", "add New"}));
    EXPECT_EQ(sink->events.at(6), QStringLiteral("flush"));
    EXPECT_EQ(sink->events.at(7), QStringLiteral("Done"));
    EXPECT_TRUE(shows({bold(QStringLiteral("Starting import...\n"))}));
    // The log must begin with this pass; text left over from the analysis would stand before it.
    EXPECT_TRUE(sink->shownText().startsWith(QStringLiteral("Starting import...\n")));
    EXPECT_EQ(firstVersion->string(QStringLiteral("name")), QStringLiteral("Renamed"));
    // Without this check an import that edited nothing would pass the next line unnoticed.
    ASSERT_FALSE(editedOnMain.isEmpty());
    EXPECT_FALSE(editedOnMain.contains(false));
    firstVersion->removeObserver(this);
    existing->removeObserver(this);
}

TEST(ImportCellsTest, YesNoAndOptionTypes)
{
    // Surrounding whitespace and letter case are ignored, but the word must match whole: "y" and
    // "yess" are refused, and so is "true".
    for (const char *yes : {"1", "yes", " YES\n", "Yes"})
        EXPECT_TRUE(ZNTVantoryImportEngine::boolWithString(QString::fromUtf8(yes))) << yes;
    for (const char *no : {"", "0", "true", "y", "2", "yess"})
        EXPECT_FALSE(ZNTVantoryImportEngine::boolWithString(QString::fromUtf8(no))) << no;
    // Letter case is ignored here too, but spaces are not trimmed: " text" is no valid type.
    for (const char *type : {"text", "TextArea", "date", "time", "number", "Select", "checkbox", "RADIO"})
        EXPECT_TRUE(ZNTVantoryImportEngine::isValidOptionType(QString::fromUtf8(type))) << type;
    for (const char *type : {"", "dropdown", " text", "texts"})
        EXPECT_FALSE(ZNTVantoryImportEngine::isValidOptionType(QString::fromUtf8(type))) << type;
}

TEST(ImportCellsTest, NumbersAreReadWholeAndShownPlain)
{
    struct Case {
        const char *cell;
        Value plainValue;
        Value decimalValue;
        const char *shown;
    };
    // A cell is a number as a whole or not at all: "12abc", a leading space, a thousands comma and
    // an exponent give no value. plainNumber() reads "12" as an integer and "1.5" as a decimal;
    // decimalNumber() gives a decimal for both.
    const Case cases[] = {
        {"12", qint64(12), 12.0, "12"},
        {"-1", qint64(-1), -1.0, "-1"},
        {"1.5", 1.5, 1.5, "1.5"},
        {"0.10", 0.1, 0.1, "0.1"},
        {"", Value(), Value(), "(null)"},
        {"abc", Value(), Value(), "(null)"},
        {"12abc", Value(), Value(), "(null)"},
        {" 1", Value(), Value(), "(null)"},
        {"1,000", Value(), Value(), "(null)"},
        {"1e3", Value(), Value(), "(null)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        const Value plainValue = Cells::plainNumber(QString::fromUtf8(c.cell));
        EXPECT_EQ(plainValue, c.plainValue);
        // Checked apart from the value, so that the integer 12 and the decimal 12.0 can't be
        // mistaken for each other.
        EXPECT_EQ(plainValue.type(), c.plainValue.type());
        const Value decimalValue = Cells::decimalNumber(QString::fromUtf8(c.cell));
        EXPECT_EQ(decimalValue, c.decimalValue);
        EXPECT_EQ(decimalValue.type(), c.decimalValue.type());
        // The text comes from the number, not from the cell: "0.10" is shown as "0.1", and 12.0
        // without a fraction as "12".
        EXPECT_EQ(Cells::description(decimalValue), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(Cells::description(true), QStringLiteral("1"));
    EXPECT_EQ(Cells::description(Value(QDateTime(QDate(2024, 5, 1), QTime(12, 30), Qt::UTC))),
              QStringLiteral("2024-05-01 12:30:00 +0000"));
    // An empty list still takes two lines, the same form as the lists in the log.
    EXPECT_EQ(Cells::description(Array::create()), QStringLiteral("(\n)"));
}

} // namespace

namespace {

// What the CSV writer writes, the import reads back: exporting the imported products gives
// the same text.
TEST(ImportRoundTripTest, ExportedCatalogueImportsToTheSameCSV)
{
    const ArrayPtr catalogue = Array::create();
    for (int i = 0; i < 2; ++i) {
        const ZNTVantoryProductPtr product = ZNTVantoryProduct::create();
        // Quotes, commas and the line break in the description below are the characters that need
        // quoting in CSV, so a slip in writing or reading them would show up here.
        product->setName(QStringLiteral("Mug \"%1\", blue").arg(i));
        // The two products differ in state, date and SKU, so mixing up their rows would change the
        // text.
        product->setExportState(i == 0 ? -1 : 1);
        product->setCreationDate(QDateTime(QDate(2023, 12, 24 + i), QTime(15, 0)));
        product->setCategories(Array::create({QStringLiteral("Kitchen, tea"), QStringLiteral("Gifts")}));
        product->setTags(Array::create({QStringLiteral("new")}));
        product->setShortDescription(QStringLiteral("Line one\nline two"));
        product->setLongDescriptionHTML(QStringLiteral("<p>Big</p>"));
        product->setResources(
            Array::create({Dictionary::create({{QStringLiteral("identifier"), QStringLiteral("URL")},
                                               {QStringLiteral("path"), QStringLiteral("img/a.png")}})}));
        const DictionaryPtr version = product->versions()->first().toDictionary();
        version->setValue(QStringLiteral("MUG-%1").arg(i), QStringLiteral("SKU"));
        version->setValue(12.5, QStringLiteral("price"));
        version->setValue(7, QStringLiteral("quantity"));
        // Stored as the number 1 here, while an import stores true; both must be exported alike.
        version->dictionary(QStringLiteral("delivery"))->setValue(1, QStringLiteral("digital"));
        const DictionaryPtr second = ZNTVantoryProduct::defaultVersion();
        second->setValue(QStringLiteral("MUG-%1-L").arg(i), QStringLiteral("SKU"));
        second->setValue(0, QStringLiteral("available"));
        product->versions()->append(second);
        const DictionaryPtr option = ZNTVantoryProduct::defaultOption();
        // The limit is set together with its switch, since the import turns the switch on for a
        // date it finds.
        option->setValue(QStringLiteral("date"), QStringLiteral("type"));
        option->setValue(QDateTime(QDate(2024, 1, 2), QTime(0, 0)), QStringLiteral("minDate"));
        option->setValue(true, QStringLiteral("minDateEnabled"));
        const DictionaryPtr value = ZNTVantoryProduct::defaultOptionValue();
        value->setValue(1.25, QStringLiteral("price"));
        option->array(QStringLiteral("values"))->append(value);
        product->options()->append(option);
        catalogue->append(product);
    }
    const QString exported = ZNTVantoryCSVExporter(catalogue, QUrl()).csvText();

    auto sink = std::make_shared<RecordingSink>();
    auto engine = ZNTVantoryImportEngine::create(sink);
    const ParsedText parsed = parse(exported);
    // No product dictionary is set, so no row can match an existing product and both must be
    // created.
    engine->setParsedArray(parsed.rows);
    engine->setFieldNames(parsed.fieldNames);
    engine->import(false);
    TestSupport::processEvents();

    ASSERT_EQ(sink->added.size(), 2);
    const ArrayPtr imported = Array::create();
    // Keeps the order in which the products arrived; the texts are equal just when that is the
    // order of the catalogue.
    for (const ZNTVantoryProductPtr &product : sink->added)
        imported->append(product);
    // Compares the CSV and not the products, so details the CSV does not carry don't matter.
    EXPECT_EQ(ZNTVantoryCSVExporter(imported, QUrl()).csvText(), exported);
}

} // namespace
