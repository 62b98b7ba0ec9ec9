#include "PublishFixture.h"

#include "Source/ZNTVantoryResourceHandler.h"

#include "Host/RMHTML.h"
#include "Host/RWLink.h"
#include "Host/RWSiteResource.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

namespace {

DictionaryPtr urlEntry(const QString &path)
{
    return Dictionary::create({{"identifier", "URL"}, {"path", path}});
}

} // namespace

class ProductJSON : public PublishFixture {
protected:
    QJsonArray publish(const QList<ZNTVantoryProductPtr> &products, bool &resourceError)
    {
        ArrayPtr list = Array::create();
        for (const auto &product : products) {
            list->append(product);
        }
        const auto data = ZNTVantoryProduct::JSONForProducts(list, *plugin, params("publish"), resourceError);
        EXPECT_TRUE(data);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(data.value_or(QByteArray()), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        return doc.array();
    }
    QJsonObject publishOne(const ZNTVantoryProductPtr &product)
    {
        bool resourceError = false;
        return publish({product}, resourceError).at(0).toObject();
    }
};

TEST_F(ProductJSON, ProductFields)
{
    auto product = ZNTVantoryProduct::create();
    product->setName("Mug");
    product->setExportState(-1);
    product->setPageURL("http://x.example/mug");
    product->setShortDescription(QString());
    product->setLongDescriptionHTML("<p>Long</p>");
    product->categories()->append("Kitchen");
    product->tags()->append("blue");
    product->setCreationDate(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    const QJsonObject object = publishOne(product);
    EXPECT_EQ(object["ID"].toInteger(), product->id());
    EXPECT_EQ(object["hidden"].toInt(), 1);
    EXPECT_EQ(object["name"].toString(), "Mug");
    EXPECT_EQ(object["pageURL"].toString(), "http://x.example/mug");
    EXPECT_EQ(object["categories"].toArray(), QJsonArray{"Kitchen"});
    EXPECT_EQ(object["tags"].toArray(), QJsonArray{"blue"});
    EXPECT_EQ(object["description"]["short"].toString(), "");
    EXPECT_EQ(object["description"]["long"].toString(), "<p>Long</p>");
    EXPECT_EQ(object["publishDate"].toString(), "2024-01-02 03:04:05");
    EXPECT_EQ(object["images"].toArray(), QJsonArray{ZNTVantoryProduct::defaultImageAddress()});

    product->setExportState(1);
    product->setName(QString());
    product->setPageURL(QString());
    const QJsonObject plain = publishOne(product);
    EXPECT_EQ(plain["hidden"].toInt(), 0);
    EXPECT_FALSE(plain.contains("name"));
    EXPECT_FALSE(plain.contains("pageURL"));
}

TEST_F(ProductJSON, ImagesAndVersionImagePositions)
{
    auto product = ZNTVantoryProduct::create();
    product->resources()->append(urlEntry("http://img/a.png"));
    product->resources()->append(urlEntry("http://img/b.png"));
    product->resources()->append(urlEntry("http://img/a.png"));
    const DictionaryPtr first = product->versions()->first().toDictionary();
    first->setValue("http://img/a.png", "image");
    const DictionaryPtr second = ZNTVantoryProduct::defaultVersion();
    second->setValue("http://img/b.png", "image");
    const DictionaryPtr third = ZNTVantoryProduct::defaultVersion();
    third->setValue("http://img/none.png", "image");
    third->setValue(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), "lastQuantityUpdate");
    product->versions()->append(second);
    product->versions()->append(third);

    const QJsonObject object = publishOne(product);
    EXPECT_EQ(object["images"].toArray(),
              (QJsonArray{"http://img/a.png", "http://img/b.png", "http://img/a.png"}));
    const QJsonArray versions = object["versions"].toArray();
    ASSERT_EQ(versions.size(), 3);
    EXPECT_EQ(versions[0]["image"].toInt(), 0);
    EXPECT_EQ(versions[1]["image"].toInt(), 1);
    EXPECT_FALSE(versions[2].toObject().contains("image"));
    EXPECT_EQ(versions[2]["lastQuantityUpdate"].toString(), "2024-05-06 07:08:09");
    EXPECT_EQ(versions[0]["ID"].toInteger(), first->integer("id"));
    EXPECT_FALSE(versions[0].toObject().contains("id"));
    EXPECT_EQ(versions[0]["SKU"].toString(), first->string("SKU"));
    EXPECT_EQ(versions[0]["delivery"]["shipping"].toInt(), 1);
    EXPECT_EQ(first->string("image"), "http://img/a.png");
}

TEST_F(ProductJSON, UnusableImagesAreLoggedFlaggedAndReplacedByTheDefault)
{
    auto product = ZNTVantoryProduct::create();
    product->resources()->append(urlEntry(""));
    bool resourceError = false;
    const QJsonObject object = publish({product}, resourceError).at(0).toObject();
    EXPECT_TRUE(resourceError);
    EXPECT_EQ(object["images"].toArray(), QJsonArray{ZNTVantoryProduct::defaultImageAddress()});
    EXPECT_EQ(Log::capturedLines(), QStringList{"Vantory: invalid resource 'URL' ()"});

    // The flag is never cleared by a later clean product.
    auto clean = ZNTVantoryProduct::create();
    publish({clean}, resourceError);
    EXPECT_TRUE(resourceError);
}

TEST_F(ProductJSON, OptionDatesFollowTheirFlagsKeys)
{
    const QDateTime day(QDate(2024, 6, 2), QTime(13, 0));
    auto product = ZNTVantoryProduct::create();
    const DictionaryPtr flaggedOff = ZNTVantoryProduct::defaultOption();
    flaggedOff->setValue(false, "minDateEnabled");
    flaggedOff->setValue(day, "minDate");
    const DictionaryPtr noFlag = ZNTVantoryProduct::defaultOption();
    noFlag->setValue(day, "minDate");
    noFlag->setValue(true, "maxDateEnabled");
    const DictionaryPtr value = ZNTVantoryProduct::defaultOptionValue();
    noFlag->array("values")->append(value);
    product->options()->append(flaggedOff);
    product->options()->append(noFlag);

    const QJsonArray options = publishOne(product)["options"].toArray();
    EXPECT_EQ(options[0]["minDate"].toString(), "2024-06-02");
    EXPECT_EQ(options[0]["minDateEnabled"].toBool(true), false);
    EXPECT_FALSE(options[1].toObject().contains("minDate"));
    EXPECT_FALSE(options[1].toObject().contains("maxDate"));
    EXPECT_TRUE(options[1]["maxDateEnabled"].toBool());
    EXPECT_EQ(options[1]["ID"].toInteger(), noFlag->integer("id"));
    const QJsonObject published = options[1]["values"][0].toObject();
    EXPECT_EQ(published["ID"].toInteger(), value->integer("id"));
    EXPECT_FALSE(published.contains("id"));
    EXPECT_EQ(published["value"].toString(), value->string("value"));
    EXPECT_TRUE(published.contains("price"));
    EXPECT_TRUE(flaggedOff->value("minDate").isDate());
}

TEST_F(ProductJSON, StyledLongDescriptionIsConvertedAndKept)
{
    auto product = ZNTVantoryProduct::create();
    product->setLongDescriptionHTML("<p>old</p>");
    product->setLongDescriptionEditorType(ZNTVantoryProduct::StyledTextType);
    product->setLongDescriptionStyledText(StyledText::fromHtml("<i>new</i> text"));
    const QJsonObject object = publishOne(product);
    EXPECT_TRUE(object["description"]["long"].toString().contains("<em>new</em> text"));
    EXPECT_EQ(product->longDescriptionHTML(), object["description"]["long"].toString());
}

TEST_F(ProductJSON, NonFiniteNumbersGiveNoCatalogue)
{
    auto product = ZNTVantoryProduct::create();
    product->versions()->first().toDictionary()->setValue(std::numeric_limits<double>::infinity(), "price");
    bool resourceError = false;
    ArrayPtr list = Array::create({product});
    EXPECT_EQ(ZNTVantoryProduct::JSONForProducts(list, *plugin, params("publish"), resourceError),
              std::nullopt);
    ASSERT_EQ(Log::capturedLines().size(), 1);
    EXPECT_TRUE(Log::capturedLines().first().startsWith("Vantory - Error generating product JSON: "));
}

using ResourceResolution = PublishFixture;

TEST_F(ResourceResolution, SiteResourcesResolveRelativeToThePage)
{
    auto images = std::make_shared<RWSiteFolder>("images");
    auto photo = std::make_shared<RWSiteResource>("photo 1.png", QByteArray("png"));
    auto top = std::make_shared<RWSiteResource>("logo.png", QByteArray("png"));
    images->addChild(photo);
    document->resources()->addChild(images);
    document->resources()->addChild(top);

    EXPECT_EQ(ZNTVantoryResourceHandler::pathForResourceIdentifier(photo->identifier(), *plugin),
              "../resources/images/photo%201.png");
    page->setFolder("");
    EXPECT_EQ(ZNTVantoryResourceHandler::pathForResourceIdentifier(top->identifier(), *plugin),
              "resources/logo.png");
    page->setFolder("a/b");
    EXPECT_EQ(ZNTVantoryResourceHandler::pathForResourceIdentifier(top->identifier(), *plugin),
              "../../resources/logo.png");
    EXPECT_EQ(ZNTVantoryResourceHandler::pathForResourceIdentifier("missing", *plugin), std::nullopt);

    auto product = ZNTVantoryProduct::create();
    product->resources()->append(Dictionary::create({{"identifier", top->identifier()}, {"path", "stale"}}));
    bool resourceError = false;
    ArrayPtr list = Array::create({product});
    const auto data = ZNTVantoryProduct::JSONForProducts(list, *plugin, params("publish"), resourceError);
    EXPECT_FALSE(resourceError);
    EXPECT_TRUE(data->contains("\"images\":[\"../../resources/logo.png\"]")) << data->constData();
}

TEST(RMHTML, LinksCarryTheirAddressAsFirstQuotedText)
{
    auto document = std::make_shared<RWDocument>();
    auto page = std::make_shared<RWPage>("Shop");
    page->setFolder("shop");
    auto other = std::make_shared<RWPage>("About");
    other->setFolder("about us");
    document->addPage(page);
    document->addPage(other);
    auto resource = std::make_shared<RWSiteResource>("a\"b.png", QByteArray("x"));
    document->resources()->addChild(resource);
    const auto exporter = RMHTML::HTMLExporterWithParameterDictionary(nullptr);

    const struct {
        QString href;
        int depthCorrection;
        const char *expected;
    } cases[] = {
        {"rw://resource." + resource->identifier(), 0, "<a href=\"../resources/a%22b.png\">link</a>"},
        {"rw://resource." + resource->identifier(), -1, "<a href=\"resources/a%22b.png\">link</a>"},
        {"rw://page." + other->uniqueID(), 0, "<a href=\"../about%20us/index.html\">link</a>"},
        {"http://example.com/?a=1&b=\"2\"", 0,
         "<a href=\"http://example.com/?a=1&amp;b=&quot;2&quot;\">link</a>"},
        {"rw://resource.missing", 0, "<a>link</a>"},
        {"mailto:shop@example.com", 0, "<a href=\"mailto:shop@example.com\">link</a>"},
        {"../about/#hours", 0, "<a href=\"../about/#hours\">link</a>"},
        // Addresses that would run script in the published page link nowhere, however written.
        {"javascript:alert(1)", 0, "<a>link</a>"},
        {" JaVaScRiPt:alert(1)", 0, "<a>link</a>"},
        {"java\tscr\nipt:alert(1)", 0, "<a>link</a>"},
        {"\x01javascript:alert(1)", 0, "<a>link</a>"},
        {"vbscript:msgbox", 0, "<a>link</a>"},
        {"data:text/html,<script>alert(1)</script>", 0, "<a>link</a>"},
    };
    for (const auto &c : cases) {
        RWLink link(c.href, false);
        link.setName("link");
        QString html = "before";
        exporter->processLink(link, page, c.depthCorrection, html, QString(), QString());
        EXPECT_EQ(html, QString("before") + c.expected) << c.href.toStdString();
    }

    // Links in styled text get the same addresses from the page.
    const StyledText text = StyledText::fromHtml(
        QString("<p><a href=\"rw://page.%1\">about</a>, <a href=\"rw://resource.%2\">picture</a>, "
                "<a href=\"rw://page.missing\">gone</a>, <a href=\" java&#09;script:alert(1)\">run</a></p>")
            .arg(other->uniqueID(), resource->identifier()));
    QTemporaryDir folder;
    const auto html = exporter->exportAttributedString(text, folder.path(), folder.path(), QString(),
                                                       "%content%", "content", page);
    ASSERT_TRUE(html);
    EXPECT_EQ(html->trimmed(), "<p><a href=\"../about%20us/index.html\">about</a>, "
                               "<a href=\"../resources/a%22b.png\">picture</a>, <a>gone</a>, <a>run</a></p>");
}

TEST(RMHTML, StyledTextBecomesCleanHtmlWithItsImagesWritten)
{
    QTemporaryDir folder;
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
    const StyledText text =
        StyledText::fromHtml("<p><b>Bold</b> and <i>italic</i> <a href=\"http://x.org/?a&amp;b\">link</a></p>"
                             "<ul><li>one</li><li>two</li></ul><h2>Title</h2>"
                             "<p><img src=\"data:image/png;base64," +
                             QString::fromLatin1(png.toBase64()) + "\" width=\"10\"></p>");
    const auto exporter =
        RMHTML::HTMLExporterWithParameterDictionary(Dictionary::create({{"filesfoldername", "index_files"}}));
    const auto html = exporter->exportAttributedString(text, folder.path(), folder.path(), QString(),
                                                       "<div>%content%</div>", "content", nullptr);
    ASSERT_TRUE(html);
    EXPECT_TRUE(html->startsWith("<div><p><strong>Bold</strong> and <em>italic</em> "
                                 "<a href=\"http://x.org/?a&amp;b\">link</a></p>"))
        << html->toStdString();
    EXPECT_TRUE(html->contains("<ul><li>one</li><li>two</li></ul>")) << html->toStdString();
    EXPECT_TRUE(html->contains("<h2>Title</h2>"));
    EXPECT_FALSE(html->contains("style="));
    const QStringList written = QDir(folder.path()).entryList({"image-*.png"}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(html->contains("<img src=\"index_files/" + written.first() + "\" alt=\"\" width=\"10\">"))
        << html->toStdString();
    QFile file(folder.filePath(written.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);

    StyledText copy = text;
    EXPECT_EQ(RMHTML::normaliseImageAttachments(copy), 1u);
}

TEST(RMHTML, OnlyPicturesOfThisMachineAreCopiedIntoTheFolder)
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString photo = elsewhere.filePath("photo.png");
    ASSERT_TRUE(picture.save(photo));
    const QString secret = elsewhere.filePath("id_rsa.png");
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-----BEGIN PRIVATE KEY-----\n");
    file.close();

    // A data address is only as good as its bytes.
    const QString fakePicture =
        "data:image/png;base64," + QString::fromLatin1(QByteArray("<?php ?>").toBase64());
    const StyledText text =
        StyledText::fromHtml(QString("<p><img src=\"%1\"><img src=\"%2\"><img src=\"%3\"></p>")
                                 .arg(QUrl::fromLocalFile(photo).toString(), secret, fakePicture));
    const auto html = RMHTML::HTMLExporterWithParameterDictionary(nullptr)->exportAttributedString(
        text, folder.path(), folder.path(), "img/", "%content%", "content", nullptr);
    ASSERT_TRUE(html);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    EXPECT_TRUE(written.first().endsWith(".png"));
    EXPECT_TRUE(html->contains("src=\"img/" + written.first() + "\"")) << html->toStdString();
    // The other file stays where it is, and the page does not name it.
    EXPECT_FALSE(html->contains(secret)) << html->toStdString();
    EXPECT_EQ(html->count("<img"), 1) << html->toStdString();

    // Normalising takes the picture into the text, and nothing else.
    StyledText normalised = text;
    EXPECT_EQ(RMHTML::normaliseImageAttachments(normalised), 3u);
    EXPECT_FALSE(normalised.html().contains(photo)) << normalised.html().toStdString();
    EXPECT_TRUE(normalised.html().contains(secret));
    EXPECT_EQ(normalised.html().count("data:image/png;base64,"), 2);
    ASSERT_TRUE(QFile::remove(photo));
    QTemporaryDir again;
    const auto republished = RMHTML::HTMLExporterWithParameterDictionary(nullptr)->exportAttributedString(
        normalised, again.path(), again.path(), "img/", "%content%", "content", nullptr);
    EXPECT_EQ(QDir(again.path()).entryList(QDir::Files), written) << "the same picture, from the text";
}

TEST(RMHTML, PicturesArePublishedAsPicturesThatRunNoScript)
{
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                           "<script>alert(document.domain)</script>"
                           "<rect width=\"20\" height=\"10\" fill=\"red\"/></svg>";
    QImage square(3, 3, QImage::Format_RGB32);
    square.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && square.save(&buffer, "BMP"));
    const struct {
        const char *name;
        QString source;
        QSize written;     // the PNG written into the folder; none when nothing is
        QString published; // the image's address otherwise; empty for no image at all
    } cases[] = {
        {"an SVG with a script",
         "data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64()),
         QSize(20, 10),
         {}},
        {"a BMP", "data:image/bmp;base64," + QString::fromLatin1(bmp.toBase64()), QSize(3, 3), {}},
        {"a picture on the web", "https://images.example.com/a.png", {}, "https://images.example.com/a.png"},
        {"a script address", "javascript:alert(1)", {}, {}},
        {"a file address of no picture", "file:///etc/passwd", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const auto html = RMHTML::HTMLExporterWithParameterDictionary(nullptr)->exportAttributedString(
            StyledText::fromHtml("<p>Look <img src=\"" + c.source + "\"></p>"), folder.path(), folder.path(),
            "img/", "%content%", "content", nullptr);
        ASSERT_TRUE(html);
        const QStringList written = QDir(folder.path()).entryList(QDir::Files);
        if (!c.written.isValid()) {
            EXPECT_EQ(written, QStringList{});
            EXPECT_EQ(html->trimmed(),
                      c.published.isEmpty()
                          ? QString("<p>Look </p>")
                          : QString("<p>Look <img src=\"%1\" alt=\"\"></p>").arg(c.published));
            continue;
        }
        ASSERT_EQ(written.size(), 1);
        EXPECT_TRUE(written.first().endsWith(".png")) << written.first().toStdString();
        EXPECT_EQ(QImage(folder.filePath(written.first()), "PNG").size(), c.written);
        QFile file(folder.filePath(written.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("script"));
        EXPECT_TRUE(html->contains("<img src=\"img/" + written.first() + "\"")) << html->toStdString();
    }
}
