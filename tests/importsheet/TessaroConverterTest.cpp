/*
 * Runs small hand-built products through the converter and checks the CSV text, the alerts and log
 * lines for failures, and the JPEG files. A test fills in products from the fixtures, calls
 * csvString() and, where files matter, exportImages() on the same converter afterwards, because
 * the conversion is what collects the images. The test class captures the log and puts a scripted
 * alert presenter in place around each test; the export tests install and remove a scripted panel
 * presenter themselves. A product that cannot be read costs only its own row, while a failure
 * during the listing of attributes costs the whole text.
 */
#include "TessaroFixtures.h"

#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/Panels.h"
#include "Source/Import/ZNTVantoryCSVParser.h"
#include "Source/Import/ZNTVantoryTessaroCSVConverter.h"
#include "Source/ZNTVantory.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace TessaroFixtures;
using Converter = ZNTVantoryTessaroCSVConverter;

// The ten columns that are there whatever the products hold. The option columns follow only if
// some product has attributes, so a list without them gives exactly this header.
const QString Header = QStringLiteral(
    "versionSKU,productName,productShortDescriptionMarkdown,productShortDescriptionHTML,"
    "productLongDescriptionMarkdown,productLongDescriptionHTML,versionName,versionPrice,versionAvailable,"
    "versionWeight");

class TessaroConverterTest : public ::testing::Test {
protected:
    void SetUp() override { Log::startCapture(); }
    void TearDown() override { Log::stopCapture(); }

    QStringList lines(const QString &csv) const { return csv.split(QLatin1Char('\n')); }

    // Has to be declared before alertScope: members are initialized in declaration order, and the
    // scope is built from this pointer.
    std::shared_ptr<ScriptedAlertPresenter> alerts = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenterScope alertScope{alerts};
};

// The longest attribute list here has two entries, so each row gets two groups of three option
// cells. The bare product leaves all six empty and the mug the last three, which keeps the rows as
// wide as the header.
TEST_F(TessaroConverterTest, WritesEveryCellQuotedWithOptionSlotsForTheLargestAttributeList)
{
    auto shirt = product(QStringLiteral("TS-1"), QStringLiteral("Shirt \"Deluxe\""));
    shirt->setValue(19.5, QStringLiteral("_price"));
    shirt->setValue(2, QStringLiteral("_weight"));
    // Turns versionAvailable into "0"; the other two products leave the flag false and get "1".
    shirt->setValue(true, QStringLiteral("_outOfStockEnable"));
    shirt->setValue(StyledText::fromPlainText(QStringLiteral("Soft cotton")), QStringLiteral("_blurb"));
    shirt->setValue(true, QStringLiteral("_useDescriptionHTML"));
    shirt->setValue(QStringLiteral("<p class=\"x\">Long</p>"), QStringLiteral("_descriptionHTML"));
    // With the HTML flag set, this text must not turn up in the Markdown column, which stays empty
    // in the expected row.
    shirt->setValue(StyledText::fromPlainText(QStringLiteral("ignored")), QStringLiteral("_descriptionText"));
    // Input type 0 comes out as "select". A choice becomes [name][price][0] and the choices are
    // joined with a bar; the null price of S is written as 0, giving [S][0][0].
    auto size = object(
        {{"_inputType", 0},
         {"_title", QStringLiteral("Size")},
         {"_choices", Array::create({object({{"_name", QStringLiteral("S")}, {"_price", Value()}}),
                                     object({{"_name", QStringLiteral("XL \"big\"")}, {"_price", 2.25}})})}});
    // Input type 4 is written as "hidden", and null choices give an empty values cell instead of a
    // failure.
    auto secret = object({{"_inputType", 4}, {"_title", QStringLiteral("Code")}, {"_choices", Value()}});
    shirt->setValue(Array::create({size, secret}), QStringLiteral("_attributes"));

    // An empty name becomes "Untitled" in both the product and the version name.
    auto plain = product(QStringLiteral("MUG"), QString());
    plain->setValue(true, QStringLiteral("_useBlurbHTML"));
    plain->setValue(QStringLiteral("<b>mug</b>"), QStringLiteral("_blurbHTML"));
    plain->setValue(StyledText::fromPlainText(QStringLiteral("not used")), QStringLiteral("_blurb"));
    plain->setValue(StyledText::fromPlainText(QStringLiteral("A mug")), QStringLiteral("_descriptionText"));
    // An input type the converter has no word for leaves optionType empty, but the attribute keeps
    // its slot and its name.
    auto odd = object({{"_inputType", 9}, {"_title", QStringLiteral("Gift")}, {"_choices", Value()}});
    plain->setValue(Array::create({odd}), QStringLiteral("_attributes"));

    Converter converter(
        {Value(product(QStringLiteral("NONE"), QStringLiteral("Bare"))), Value(shirt), Value(plain)});
    const QString csv = converter.csvString();

    // Quotes inside a cell are doubled. The empty last entry stands for the newline that ends the
    // last row.
    EXPECT_EQ(lines(csv),
              (QStringList{
                  Header + QStringLiteral(",optionType,optionName,optionValues,optionType1,optionName1,"
                                          "optionValues1"),
                  QStringLiteral(R"("NONE","Bare","","","","","Bare","0","1","0","","","","","","")"),
                  QStringLiteral(R"("TS-1","Shirt ""Deluxe""","Soft cotton","","","<p class=""x"">Long</p>",)"
                                 R"("Shirt ""Deluxe""","19.5","0","2","select","Size",)"
                                 R"("[S][0][0]|[XL ""big""][2.25][0]","hidden","Code","")"),
                  QStringLiteral(R"("MUG","Untitled","","<b>mug</b>","A mug","","Untitled","0","1","0",)"
                                 R"("","Gift","","","","")"),
                  QString()}));
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());

    // The text reads back through the CSV reader with single quotes.
    ZNTVantoryCSVParser parser(csv, QStringLiteral(","), true, {});
    const auto rows = parser.arrayOfParsedRows();
    ASSERT_TRUE(rows);
    // Four lines of text but three rows, as the header supplies the keys. Row 1 is therefore the
    // shirt, and its doubled quotes are single again.
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(1).value(QStringLiteral("productName")), QStringLiteral("Shirt \"Deluxe\""));
    EXPECT_EQ(rows->at(1).value(QStringLiteral("optionValues")),
              QStringLiteral("[S][0][0]|[XL \"big\"][2.25][0]"));
}

TEST_F(TessaroConverterTest, AFailingProductIsSkippedAndLoggedWithOneAlertAndItsImageStays)
{
    auto good = product(QStringLiteral("G"), QStringLiteral("Good"));
    // The image is collected before the failing read of the long description.
    auto broken = product(QStringLiteral("B"), QStringLiteral("Broken"));
    broken->setValue(pngBytes(), QStringLiteral("_image"));
    broken->setValue(true, QStringLiteral("_useDescriptionHTML"));
    // A number where the HTML text belongs makes the read fail.
    broken->setValue(42, QStringLiteral("_descriptionHTML"));
    // The attributes key is set, though null, so that this product passes the listing. Without it
    // the whole conversion would end, and the skipping of a single product could not be seen.
    auto missingKey = object({{"_uid", QStringLiteral("M")}, {"_name", QStringLiteral("No price key")}});
    missingKey->setValue(Value(), QStringLiteral("_attributes"));

    Converter converter({Value(good), Value(broken), Value(missingKey)});
    const QString csv = converter.csvString();

    EXPECT_EQ(lines(csv), (QStringList{Header, QStringLiteral(R"("G","Good","","","","","Good","0","1","0")"),
                                       QString()}));
    // Two products fail, yet the user sees one alert with the message for several errors; the log
    // gets one line for each failure.
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts().first().title,
              ZNTVantory::bundle().localizedString("TessaroImportErrorTitle"));
    EXPECT_EQ(alerts->shownAlerts().first().message,
              ZNTVantory::bundle().localizedString("TessaroImportMultipleErrorsMessage"));
    int errorLines = 0;
    for (const QString &line : Log::capturedLines())
        errorLines += line.startsWith(QLatin1String("Vantory: Import error: ")) ? 1 : 0;
    EXPECT_EQ(errorLines, 2);
    // The one image belongs to the product whose row was dropped, since the good product has none.
    ASSERT_EQ(converter.images().size(), 1);
    EXPECT_EQ(converter.images().first().SKU, QStringLiteral("B"));
}

// The valid product ahead of the bad one does not help: the result is empty, with no header and no
// partial rows.
TEST_F(TessaroConverterTest, AFailureWhileListingEndsTheConversionWithTheAbortAlert)
{
    const struct {
        const char *name;
        Value product;
    } cases[] = {
        {"attributes are no list", Value(object({{"_attributes", QStringLiteral("Size")}}))},
        {"product is a text", Value(QStringLiteral("not a product"))},
        {"attributes key missing", Value(object({{"_uid", QStringLiteral("X")}}))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The presenter is shared by all cases, so it is emptied to make the count below cover
        // this case alone.
        alerts->clear();
        Converter converter({Value(product(QStringLiteral("A"), QStringLiteral("A"))), c.product});
        EXPECT_EQ(converter.csvString(), QString());
        ASSERT_EQ(alerts->shownAlerts().size(), 1);
        EXPECT_EQ(alerts->shownAlerts().first().message,
                  ZNTVantory::bundle().localizedString("TessaroImportAbortMessage"));
    }
    alerts->clear();
    // No products also give an empty text, but without an alert, so an empty result alone does not
    // mean failure.
    EXPECT_EQ(Converter({}).csvString(), QString());
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
}

TEST_F(TessaroConverterTest, WritesTheImagesAsJPEGFilesNamedBySKUAndName)
{
    QTemporaryDir folder;
    // In the file name the slash and the space each turn into one dash and each quote into two, so
    // T/1 and Say "hi" end up as T-1-Say---hi--.jpg.
    auto quoted = product(QStringLiteral("T/1"), QStringLiteral("Say \"hi\""));
    quoted->setValue(pngBytes(Qt::blue), QStringLiteral("_image"));
    auto first = product(QStringLiteral("D"), QStringLiteral("Same"));
    first->setValue(pngBytes(Qt::red), QStringLiteral("_image"));
    auto second = product(QStringLiteral("D"), QStringLiteral("Same"));
    // Measures 8 by 2 where the fixture's image is 4 by 3, so the size of D-Same.jpg tells which
    // of the two products wrote it last.
    QImage wide(8, 2, QImage::Format_RGB32);
    wide.fill(Qt::green);
    QByteArray wideBytes;
    QBuffer buffer(&wideBytes);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    second->setValue(wideBytes, QStringLiteral("_image"));
    auto noSKU = product(QString(), QStringLiteral("Nameless SKU"));
    noSKU->setValue(pngBytes(), QStringLiteral("_image"));
    auto notAnImage = product(QStringLiteral("V"), QStringLiteral("Vector"));
    notAnImage->setValue(QByteArray("<svg"), QStringLiteral("_image"));

    Converter converter({Value(quoted), Value(first), Value(second), Value(noSKU), Value(notAnImage)});
    // Called only to collect the images; the text is not needed.
    converter.csvString();
    auto panels = std::make_shared<ScriptedPanelPresenter>();
    PanelPresenter::install(panels);
    // The answer has to be queued before exportImages() asks for the folder.
    panels->answerNext(OpenPanel::OKButton, {folder.path()});
    converter.exportImages();
    PanelPresenter::install({});

    ASSERT_EQ(panels->shownPanels().size(), 1);
    EXPECT_TRUE(panels->shownPanels().first().canChooseDirectories);
    EXPECT_FALSE(panels->shownPanels().first().canChooseFiles);
    const QDir images(QDir(folder.path()).filePath(QStringLiteral("Tessaro images")));
    EXPECT_EQ(images.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("D-Same.jpg"), QStringLiteral("T-1-Say---hi--.jpg")}));
    QImage written(images.filePath(QStringLiteral("D-Same.jpg")), "JPEG");
    EXPECT_EQ(written.size(), QSize(8, 2)); // the later product replaced the earlier
    const QStringList logged = Log::capturedLines();
    // The product without a SKU and the one whose bytes are no image are each logged and left out,
    // and the other files are still written.
    EXPECT_TRUE(logged.contains(QStringLiteral("Vantory: invalid SKU.")));
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const QString &line) {
        return line.startsWith(QLatin1String("Vantory: error exporting image: "));
    }));
}

TEST_F(TessaroConverterTest, ExportShowsNoPanelWithoutImagesAndWritesNothingOnCancel)
{
    auto panels = std::make_shared<ScriptedPanelPresenter>();
    PanelPresenter::install(panels);
    Converter withoutImages({Value(product(QStringLiteral("A"), QStringLiteral("A")))});
    withoutImages.csvString();
    withoutImages.exportImages();
    EXPECT_TRUE(panels->shownPanels().isEmpty());

    QTemporaryDir folder;
    auto withImage = product(QStringLiteral("A"), QStringLiteral("A"));
    withImage->setValue(pngBytes(), QStringLiteral("_image"));
    Converter converter({Value(withImage)});
    converter.csvString();
    // The cancelled panel still carries a folder, so an export that looked only at the path would
    // create the images folder there and fail the last check.
    panels->answerNext(OpenPanel::CancelButton, {folder.path()});
    converter.exportImages();
    PanelPresenter::install({});
    // One presenter serves both converters, so this single panel is the second one's.
    EXPECT_EQ(panels->shownPanels().size(), 1);
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("Tessaro images")));
}

} // namespace
