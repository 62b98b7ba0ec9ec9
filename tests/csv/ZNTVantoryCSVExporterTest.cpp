/*
 * Checks the CSV export by writing products to a temporary file and, for most cells, reading it
 * back with the parser of the import. What parsing would hide, such as quoting, column order and
 * the final line feed, is checked on the raw text. exported() writes and reads the file, and
 * readBack() parses what exported() returns. The products are changed through shared pointers to
 * their dictionaries and arrays, so a value set after an append still reaches the export.
 */
#include "Source/Import/ZNTVantoryCSVExporter.h"
#include "Source/Import/ZNTVantoryCSVParser.h"
#include "Source/Import/ZNTVantoryProductCSVFormat.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Source/ZNTVantoryProduct.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace Format = ZNTVantoryProductCSVFormat;

// These columns are written even without products. Columns for versions and options follow only as
// far as some product needs them.
const QString productHeader =
    QStringLiteral("productExportState,productCreationDate,productName,productCategories,"
                   "productTags,productShortDescription,productLongDescriptionHTML,"
                   "productResources");

class CSVExporterTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Exports, checks the file's framing and answers its text.
    QString exported(const ArrayPtr &products)
    {
        // Each call writes to the same name, so a test can export twice and the second file
        // replaces the first.
        const QString file = path(QStringLiteral("export.csv"));
        EXPECT_TRUE(ZNTVantoryCSVExporter(products, QUrl::fromLocalFile(file)).exportCSV());
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
        EXPECT_TRUE(bytes.endsWith('\n'));
        return QString::fromUtf8(bytes);
    }

    // The exported file read back the way the import reads it.
    QList<ZNTVantoryCSVRow> readBack(const ArrayPtr &products, QStringList *names = nullptr)
    {
        // The names come from the file's own header line, so none are passed in.
        ZNTVantoryCSVParser parser(exported(products), ",", true, {});
        const auto rows = parser.arrayOfParsedRows();
        if (names)
            *names = parser.fieldNames();
        // A failed parse turns into an empty list, which is why the tests check the number of rows
        // before they use one.
        return rows.value_or(QList<ZNTVantoryCSVRow>());
    }

    static ZNTVantoryProductPtr productWithVersions(int count)
    {
        auto product = ZNTVantoryProduct::create();
        // Whatever versions a new product starts with are removed, so that count is exact and the
        // SKUs run from S-0 to count - 1.
        product->versions()->clear();
        for (int i = 0; i < count; ++i) {
            auto version = ZNTVantoryProduct::defaultVersion();
            version->setValue(QStringLiteral("S-%1").arg(i), QStringLiteral("SKU"));
            product->versions()->append(version);
        }
        return product;
    }

    static ArrayPtr catalogue(std::initializer_list<ZNTVantoryProductPtr> products)
    {
        auto array = Array::create();
        for (const auto &product : products)
            array->append(product);
        return array;
    }

    // GoogleTest makes a new fixture for each test, so files of one test are not seen by another,
    // and the folder goes away with the fixture.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CSVExporterTest, NoProductsGiveTheProductHeaderAlone)
{
    EXPECT_EQ(exported(Array::create()), productHeader + "\n");
}

TEST_F(CSVExporterTest, TextsReadBackUnchanged)
{
    // Each text holds something the file must carry inside a cell: quotes, separators, both kinds
    // of line break, a character beyond 16 bits, outer blanks, or nothing at all.
    const QStringList texts = {
        QStringLiteral("plain"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("a, b,, c"),
        QStringLiteral("line one\nline two\r\nline three\n"),
        QString::fromUtf8("Größe été 日本 \xF0\x9F\x98\x80"),
        QStringLiteral(" padded "),
        QStringLiteral(""),
    };
    auto products = Array::create();
    for (const QString &text : texts) {
        auto product = productWithVersions(1);
        product->setName(text);
        product->setShortDescription(text);
        product->setLongDescriptionHTML(QStringLiteral("<p>") + text + QStringLiteral("</p>"));
        product->categories()->append(text);
        product->categories()->append(QStringLiteral("second"));
        product->tags()->append(text);
        // This is the product's own dictionary and not a copy, so setting values here changes what
        // is exported.
        auto version = product->versions()->first().toDictionary();
        version->setValue(text, QStringLiteral("SKU"));
        version->setValue(text, QStringLiteral("name"));
        auto option = ZNTVantoryProduct::defaultOption();
        option->setValue(text, QStringLiteral("name"));
        product->options()->append(option);
        products->append(product);
    }

    const auto rows = readBack(products);
    ASSERT_EQ(rows.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        const ZNTVantoryCSVRow &row = rows.at(i);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(row.value(Format::ProductName), text);
        EXPECT_EQ(row.value(Format::ProductShortDescription), text);
        EXPECT_EQ(row.value(Format::ProductLongDescriptionHTML), "<p>" + text + "</p>");
        // Lists are joined with a bar, so the empty text gives "|second" and keeps its place in
        // the list.
        EXPECT_EQ(row.value(Format::ProductCategories), text + "|second");
        EXPECT_EQ(row.value(Format::ProductTags), text);
        EXPECT_EQ(row.value(Format::VersionSKU), text);
        EXPECT_EQ(row.value(Format::VersionName), text);
        EXPECT_EQ(row.value(Format::OptionName), text);
    }
}

TEST_F(CSVExporterTest, WritesEveryCellOfAProduct)
{
    auto product = productWithVersions(1);
    product->setExportState(-1);
    // Only the day is written, so the late hour must not move it to the next one.
    product->setCreationDate(QDateTime(QDate(2026, 3, 9), QTime(23, 30)));
    product->resources()->append(Dictionary::create({{"identifier", "URL"}, {"path", "http://x/a.jpg"}}));
    // Only the path of a resource is written, not its identifier, and the bar inside it goes out
    // as it is.
    product->resources()->append(Dictionary::create({{"identifier", "r7"}, {"path", "images/b|c.png"}}));
    auto version = product->versions()->first().toDictionary();
    version->setValue(12.5, "price");
    version->setValue(3, "quantity");
    version->setValue(0.1, "weight");
    version->setValue(0, "taxes");
    version->setValue(1, "available");
    version->dictionary("delivery")->setValue(0, "shipping");
    version->dictionary("delivery")->setValue(true, "digital");
    auto option = ZNTVantoryProduct::defaultOption();
    option->setValue("select", "type");
    option->setValue(1, "required");
    option->setValue(-1, "min");
    option->setValue(250, "max");
    // A date counts only while its switch is on: this one is set but switched off and gives an
    // empty cell, while maxDate below is written.
    option->setValue(QDateTime(QDate(2026, 1, 2), QTime(0, 0)), "minDate");
    option->setValue(false, "minDateEnabled");
    option->setValue(QDateTime(QDate(2026, 12, 31), QTime(12, 0)), "maxDate");
    option->setValue(true, "maxDateEnabled");
    // Each option value becomes three bracketed parts, value, price and weight, and a bar joins
    // the values: [Red "dark"][1.5][0]|[Blue][-2][0.25].
    auto red = ZNTVantoryProduct::defaultOptionValue();
    red->setValue("Red \"dark\"", "value");
    red->setValue(1.5, "price");
    red->setValue(0, "weight");
    auto blue = ZNTVantoryProduct::defaultOptionValue();
    blue->setValue("Blue", "value");
    blue->setValue(-2, "price");
    blue->setValue(0.25, "weight");
    option->array("values")->append(red);
    option->array("values")->append(blue);
    product->options()->append(option);

    // The order of the columns is checked on the raw text, because the map compared below sorts by
    // name and would not show it. The first group of versions and options carries no number.
    EXPECT_TRUE(
        exported(catalogue({product}))
            .startsWith(productHeader +
                        ",versionSKU,versionName,versionPrice,versionQuantity,versionWeight,versionShipping,"
                        "versionDigital,versionTaxes,versionAvailable,optionType,optionName,optionRequired,"
                        "optionMin,optionMax,optionMinDate,optionMaxDate,optionValues\n"));
    const auto rows = readBack(catalogue({product}));
    ASSERT_EQ(rows.size(), 1);
    // Comparing the whole map of 25 cells, 8 for the product, 9 for the version and 8 for the
    // option, also finds a column too many or too few.
    const QMap<QString, QString> expected = {
        {"productExportState", "-1"},
        {"productCreationDate", "2026-03-09"},
        {"productName", product->name()},
        {"productCategories", ""},
        {"productTags", ""},
        {"productShortDescription", ""},
        {"productLongDescriptionHTML", ""},
        {"productResources", "http://x/a.jpg|images/b|c.png"},
        {"versionSKU", "S-0"},
        {"versionName", version->string("name")},
        {"versionPrice", "12.5"},
        {"versionQuantity", "3"},
        {"versionWeight", "0.1"},
        {"versionShipping", "0"},
        {"versionDigital", "1"},
        {"versionTaxes", "0"},
        {"versionAvailable", "1"},
        {"optionType", "select"},
        {"optionName", option->string("name")},
        {"optionRequired", "1"},
        {"optionMin", "-1"},
        {"optionMax", "250"},
        {"optionMinDate", ""},
        {"optionMaxDate", "2026-12-31"},
        {"optionValues", "[Red \"dark\"][1.5][0]|[Blue][-2][0.25]"},
    };
    EXPECT_EQ(rows.first().toMap(), expected);
}

TEST_F(CSVExporterTest, NumbersAreTheShortestPlainDecimal)
{
    // The shortest text is the one with the fewest digits that still reads back as the same
    // double: 0.1 needs one, while 0.30000000000000004 needs them all because 0.3 is another
    // double. No exponent is used, not even for 1e21 or 1e-7, and negative zero loses its sign.
    const std::pair<Value, const char *> cases[] = {
        {0, "0"},
        {1, "1"},
        {12.5, "12.5"},
        {0.1, "0.1"},
        {-1.0, "-1"},
        {-0.0, "0"},
        {100.0, "100"},
        {0.30000000000000004, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},
        {1234567.125, "1234567.125"},
        {true, "1"},
        {Value(), ""},
        {"", ""},
        {"7.50", "7.5"},
        {" 3 ", "3"},
        // Text that is not a number as a whole is no number, not its leading digits or 0.
        {"12abc", ""},
        {"abc", ""},
    };
    for (const auto &[value, text] : cases) {
        auto product = productWithVersions(1);
        product->versions()->first().toDictionary()->setValue(value, "price");
        const auto rows = readBack(catalogue({product}));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().value(Format::VersionPrice), QString::fromUtf8(text))
            << value.debugString().toStdString();
        // Null and text have no number of their own to compare with, so only the written text is
        // checked for them.
        if (value.isNumber()) {
            EXPECT_EQ(rows.first().value(Format::VersionPrice).toDouble(), value.toDouble());
        }
    }
}

TEST_F(CSVExporterTest, TheLargestProductSetsTheNumberOfGroups)
{
    // One product has the most versions and the other the only option, so the two numbers of
    // groups must be found separately: 12 for versions and 1 for options.
    auto big = productWithVersions(12);
    auto small = productWithVersions(1);
    small->options()->append(ZNTVantoryProduct::defaultOption());
    QStringList names;
    const auto rows = readBack(catalogue({small, big}), &names);
    ASSERT_EQ(rows.size(), 2);
    QStringList expectedNames = Format::productColumns();
    for (int k = 0; k < 12; ++k) {
        // The first group has plain names and the second the suffix 1, so the twelfth ends in 11
        // and versionSKU12 must not exist.
        for (const QString &base : Format::versionColumns())
            expectedNames.append(base + (k == 0 ? QString() : QString::number(k)));
    }
    expectedNames += Format::optionColumns();
    EXPECT_EQ(names, expectedNames);
    EXPECT_TRUE(names.contains("versionSKU11"));
    EXPECT_FALSE(names.contains("versionSKU12"));

    // Rows keep the order of the products, so index 1 is the big one.
    EXPECT_EQ(rows.at(1).value("versionSKU11"), "S-11");
    EXPECT_EQ(rows.at(1).value("optionType"), "");
    EXPECT_EQ(rows.at(0).value("versionSKU"), "S-0");
    // Missing slots are all empty cells, present all the same.
    for (int k = 1; k < 12; ++k) {
        for (const QString &base : Format::versionColumns()) {
            EXPECT_TRUE(rows.at(0).contains(Format::column(base, k)));
            EXPECT_EQ(rows.at(0).value(Format::column(base, k)), "");
        }
    }
    // Both rows have a cell for each of the 8 + 12 * 9 + 8 = 124 columns, filled or not.
    EXPECT_EQ(rows.at(0).fieldCount(), names.size());
    EXPECT_EQ(rows.at(1).fieldCount(), names.size());
}

TEST_F(CSVExporterTest, EmptyListsAndMissingSlotsAreWrittenAsTheFormatSays)
{
    // This product has neither versions nor options; the other one below brings in one group of
    // each, which this row must then fill with empty cells.
    auto product = productWithVersions(0);
    product->setName("N");
    product->setCreationDate(QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
    auto other = productWithVersions(1);
    other->setName("M");
    other->setCreationDate(QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
    other->options()->append(ZNTVantoryProduct::defaultOption()); // no values
    other->options()->first().toDictionary()->setValue("checkbox", "type");
    other->versions()->first().toDictionary()->setValue(QStringLiteral("a\"b"), "SKU");

    const QString text = exported(catalogue({product, other}));
    // Splitting at line feeds is enough here because no cell of these two products contains one.
    const QStringList lines = text.split('\n');
    // The first row ends in 9 + 8 = 17 commas, one before each empty version and option cell. Its
    // product texts stand in quotes even when empty, while state and date are plain.
    ASSERT_EQ(lines.size(), 4); // header, two products, nothing after the last LF
    // Empty resource list: quoted empty cell; no versions and no options: empty cells only.
    EXPECT_EQ(lines.at(1), "1,2026-05-01,\"N\",\"\",\"\",\"\",\"\",\"\"" + QString(9, ',') + QString(8, ','));
    // An option without values ends in an empty plain cell; a quote in a SKU is doubled.
    EXPECT_TRUE(lines.at(2).contains(",\"a\"\"b\","));
    // After the name come required 0, min 0 and max 100, then three empty cells for the two dates
    // and the values.
    EXPECT_TRUE(lines.at(2).endsWith(
        ",checkbox,\"" + other->options()->first().toDictionary()->string("name") + "\",0,0,100,,,"));
    EXPECT_EQ(lines.last(), "");
}

TEST_F(CSVExporterTest, AFailedWriteIsLoggedAndAnswersFalse)
{
    const QString existing = path("existing.csv");
    {
        // The inner block closes the file, so "old" is on disk before the export replaces it.
        QFile out(existing);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("old");
    }
    // The three targets fail for different reasons: the folder is missing, the address is not a
    // local file, and the path names a folder.
    const QUrl targets[] = {QUrl::fromLocalFile(path("missing/folder/out.csv")),
                            QUrl("http://example.com/out.csv"), QUrl::fromLocalFile(m_dir.path())};
    for (const QUrl &target : targets) {
        // The capture starts anew for each target, so exactly one line must come from each
        // failure.
        Log::startCapture();
        EXPECT_FALSE(ZNTVantoryCSVExporter(catalogue({productWithVersions(1)}), target).exportCSV());
        const QStringList lines = Log::capturedLines();
        Log::stopCapture();
        ASSERT_EQ(lines.size(), 1) << target.toString().toStdString();
        EXPECT_TRUE(lines.first().startsWith("Vantory: error exporting CSV data: "))
            << lines.first().toStdString();
    }
    // The failed export must not have made the missing folder on its way.
    EXPECT_FALSE(QFile::exists(path("missing/folder/out.csv")));

    // A successful write replaces the file as a whole.
    EXPECT_TRUE(ZNTVantoryCSVExporter(Array::create(), QUrl::fromLocalFile(existing)).exportCSV());
    QFile in(existing);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The whole text is compared, so nothing of "old" may be left before or after the header.
    EXPECT_EQ(QString::fromUtf8(in.readAll()), productHeader + "\n");
}

TEST_F(CSVExporterTest, AnOptionTypeThatWouldBreakTheLineIsQuoted)
{
    auto product = productWithVersions(1);
    auto option = ZNTVantoryProduct::defaultOption();
    // A plain type such as checkbox is written without quotes. Here the comma would start a new
    // cell and the quote would upset the parser, so the cell must be quoted and its quote doubled.
    option->setValue("odd,type\"x", "type");
    product->options()->append(option);
    const auto rows = readBack(catalogue({product}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(Format::OptionType), "odd,type\"x");
    // The last column still reads as empty, which shows that the comma in the type shifted
    // nothing.
    EXPECT_EQ(rows.first().value(Format::OptionValues), "");
}
