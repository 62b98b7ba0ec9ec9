/*
 * Exports whole sites into a temporary folder and checks them on disk and, in several tests, as
 * PHP serves them. SitePublish fills the shop with known products, a coupon, an option set and one
 * picture, so the tests can name exact results. OtherDocuments puts marker texts into the first
 * document's settings and opens a second document beside it; filesHolding then shows whose data
 * ended up in which site. A typical test runs SiteExporter, asserts its result first, and then
 * looks at files, JSON or server answers.
 */
#include "PhpServer.h"
#include "PublishFixture.h"

#include "Source/NSStringAdditions.h"

#include "Host/RWDocumentFile.h"
#include "Host/RWSiteResource.h"
#include "Host/SiteExporter.h"
#include "Platform/Alert.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

class SitePublish : public PublishFixture {
protected:
    void SetUp() override
    {
        // The base builds the document, page and plug-in used on the lines below, so it has to run
        // first.
        PublishFixture::SetUp();
        ZNTVantory::registerPluginClass();
        document->setSiteTitle("Demo site");
        document->setSiteURL("http://demo.example/");
        auto images = std::make_shared<RWSiteFolder>("images");
        // The space in the name is deliberate: the exported file keeps it, while links to the file
        // must carry %20.
        m_photo = std::make_shared<RWSiteResource>("mug photo.png", QByteArray("PNGDATA"));
        images->addChild(m_photo);
        document->resources()->addChild(images);

        auto mug = addProduct("Blue mug");
        mug->setShortDescription("A <big> mug & more");
        mug->setLongDescriptionHTML("<p>Holds <b>tea</b>.</p>");
        // The product points to the picture by the resource's identifier; the path stays empty,
        // and the export works out the link from where the resource lies in the site.
        mug->resources()->append(Dictionary::create({{"identifier", m_photo->identifier()}, {"path", ""}}));
        auto option = ZNTVantoryProduct::defaultOption();
        // setValue takes the value first and the key second.
        option->setValue("select", "type");
        option->array("values")->append(ZNTVantoryProduct::defaultOptionValue());
        mug->options()->append(option);
        // A new product already has one version, so the price goes into that one instead of a new
        // entry.
        mug->versions()->first().toDictionary()->setValue(12.5, "price");
        // State -1 exports the product with hidden set to 1, so it is in products.json but not on
        // the catalogue page. State 0 on the next product keeps it out of both.
        addProduct("Secret", -1);
        addProduct("Draft", 0);
        // The coupon code is plain text here; cart.json carries its MD5 digest instead.
        jsonGroup("cart")->array("costs")->append(
            Dictionary::create({{"name", "Promo"}, {"couponCode", "SAVE"}}));
        // The list called optionSetOptions in the settings comes out under the key options in
        // cart.json.
        jsonGroup("cart")
            ->array("optionSets")
            ->append(Dictionary::create(
                {{"name", "Gift"}, {"exportEnabled", true}, {"optionSetOptions", Array::create()}}));
    }

    RWSiteResourcePtr m_photo;
};

// Follows one publish from the files on disk through the JSON contents and the publish
// notification to the pages PHP answers with.
TEST_F(SitePublish, PublishedSiteIsServedByPhp)
{
    const QString site = m_temp.filePath("site");
    SiteExporter exporter(document);
    const SiteExporter::Result result = exporter.exportSite(site, "publish");
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    EXPECT_EQ(result.pageFiles, QStringList{"shop/index.php"});
    EXPECT_EQ(result.resourceFiles, 1);
    // Publishing puts the plug-in's files into a folder under rw_common at the top of the site; a
    // preview keeps them beside the page.
    const QString plugin = site + "/rw_common/plugins/vantorypro/";
    for (const char *file :
         {"data/config.php", "data/products.json", "data/cart.json", "data/settings.json",
          "system/bootstrap.php", "templates/catalogue.php", "resources/vantory.css",
          "helpers/PHPMailer/PHPMailer.php",
          // The front end's libraries and fonts go out with their licences.
          "resources/uikit/css/uikit.min.css", "resources/uikit/LICENSE.md",
          "resources/uikit/fonts/fontawesome-webfont.woff2", "resources/uikit/fonts/LICENSE.txt",
          "resources/jquery/jquery.min.js", "resources/jquery/LICENSE.txt"}) {
        EXPECT_TRUE(QFileInfo::exists(plugin + file)) << file;
    }
    EXPECT_TRUE(QFileInfo::exists(site + "/resources/images/mug photo.png"));

    // The data files parse and carry the published fields.
    auto readJson = [&](const char *name) {
        QFile file(plugin + "data/" + name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a lambda that returns a document.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << name;
        return doc;
    };
    const QJsonArray products = readJson("products.json").array();
    // Three products were added, and Draft is left out. The rest keep the order they were added
    // in, so index 0 is Blue mug and index 1 is Secret.
    ASSERT_EQ(products.size(), 2);
    const QJsonObject mug = products[0].toObject();
    for (const char *key : {"ID", "hidden", "name", "categories", "description", "tags", "publishDate",
                            "images", "options", "versions"}) {
        EXPECT_TRUE(mug.contains(key)) << key;
    }
    // The link is relative to the page, which lies in shop, so it climbs one level to the site's
    // root before going down into resources.
    EXPECT_EQ(mug["images"].toArray(), QJsonArray{"../resources/images/mug%20photo.png"});
    EXPECT_EQ(mug["versions"][0]["price"].toDouble(), 12.5);
    EXPECT_EQ(mug["options"][0]["values"].toArray().size(), 1);
    EXPECT_EQ(products[1]["hidden"].toInt(), 1);
    const QJsonObject cart = readJson("cart.json").object();
    EXPECT_EQ(cart["costs"][0]["couponCode"].toString(), md5Hex("SAVE"));
    EXPECT_EQ(cart["optionSets"][0]["name"].toString(), "Gift");
    EXPECT_TRUE(cart["optionSets"][0].toObject().contains("options"));
    EXPECT_TRUE(cart["shipping"].isArray());
    const QJsonObject settings = readJson("settings.json").object();
    EXPECT_EQ(settings["general"]["siteURL"].toString(), "http://demo.example/");
    EXPECT_EQ(settings["general"]["pageURL"].toString(), "http://demo.example/shop/index.php");
    EXPECT_EQ(settings["general"]["checklistURL"].toString(), "http://demo.example/shop/index.php?checklist");

    // The end of the site export recorded the first publish.
    EXPECT_EQ(rw()->value("pagePublished"), Value(true));
    // Comparing the whole list also catches a second post for the same publish.
    EXPECT_EQ(feed->posted, QStringList{"http://demo.example/shop/index.php?checklist"});

    PhpServer server(site);
    const auto page = server.get("/shop/index.php");
    EXPECT_EQ(page.status, 200);
    const QString body = QString::fromUtf8(page.body);
    EXPECT_TRUE(body.contains("<h1>Demo header</h1>")) << body.toStdString();
    EXPECT_TRUE(body.contains("<p>Demo footer</p>"));
    EXPECT_TRUE(body.contains("Blue mug"));
    // The short description is plain text, so its angle brackets and ampersand arrive as entities.
    // The long description, asked for below with the product's ID, is HTML and arrives unchanged.
    EXPECT_TRUE(body.contains("A &lt;big&gt; mug &amp; more"));
    // The price was set as 12.5; the page shows two decimals and the currency from the general
    // settings.
    EXPECT_TRUE(body.contains("12.50 EUR"));
    EXPECT_TRUE(body.contains("../resources/images/mug%20photo.png"));
    EXPECT_FALSE(body.contains("Secret"));
    EXPECT_FALSE(body.contains("Draft"));
    EXPECT_FALSE(hasPhpComplaint(body)) << body.toStdString();

    // toInteger reads the ID as 64 bits; toInt would give its default, zero, for a number too
    // large for an int.
    const auto detail = server.get(QStringLiteral("/shop/index.php?product=%1").arg(mug["ID"].toInteger()));
    EXPECT_EQ(detail.status, 200);
    EXPECT_TRUE(detail.body.contains("<p>Holds <b>tea</b>.</p>"));
    const auto checklist = server.get("/shop/index.php?checklist");
    EXPECT_EQ(checklist.status, 200);
    EXPECT_TRUE(checklist.body.contains("Shop checklist"));
    EXPECT_EQ(server.get("/resources/images/mug%20photo.png").body, "PNGDATA");
    EXPECT_EQ(server.get("/rw_common/plugins/vantorypro/resources/vantory.css").status, 200);

    // The manual send refuses a request without the right digest.
    const auto send = server.get("/shop/index.php?send-download");
    EXPECT_EQ(send.status, 403);
    // Read last, so that the log covers the requests made above, including those whose body is not
    // searched for complaints.
    EXPECT_FALSE(hasPhpComplaint(server.log())) << server.log().toStdString();
}

// Walks through the answers of the manual send in order: 403 for a wrong digest, 404 for a right
// digest with an unknown SKU, and 200 once both match.
TEST_F(SitePublish, ManualSendChecksItsDigest)
{
    // Set before the export, because the exported site must hold the same secret from which this
    // test computes its digests.
    config()->setValue("s3-secret", "VT_AMAZON_S3_SECRET_KEY");
    auto ebook = addProduct("Ebook");
    const DictionaryPtr version = ebook->versions()->first().toDictionary();
    version->setValue("EBOOK-1", "SKU");
    version->dictionary("delivery")->setValue(1, "digital");
    const QString site = m_temp.filePath("site");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);

    PhpServer server(site);
    const QString email = "buyer@example.com";
    auto form = [&](const QString &auth, const QString &sku) {
        // A single arg call fills the three places in one pass, so the percent sign in
        // buyer%40example.com is not taken for another place marker.
        return QStringLiteral("auth=%1&email=%2&sku=%3")
            .arg(auth, QUrl::toPercentEncoding(email), sku)
            .toUtf8();
    };
    // The digest is the MD5 of secret, email and SKU joined without separators, in this order. A
    // digest made for one SKU therefore does not fit another.
    const QString good = md5Hex("s3-secret" + email + "EBOOK-1");
    EXPECT_EQ(server.post("/shop/index.php?send-download", form(md5Hex("wrong"), "EBOOK-1")).status, 403);
    // The digest is computed for NONE itself, so it passes the check and the answer depends on the
    // SKU lookup alone.
    EXPECT_EQ(server.post("/shop/index.php?send-download", form(md5Hex("s3-secret" + email + "NONE"), "NONE"))
                  .status,
              404);
    // The digest is right: the request gets past the check (the version has no files to send).
    const auto answer = server.post("/shop/index.php?send-download", form(good, "EBOOK-1"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "ERROR: the version has no files");
    EXPECT_FALSE(hasPhpComplaint(server.log())) << server.log().toStdString();
}

// In preview mode the page's files folder, index_files, takes the plug-in's system and data
// folders as well as its pictures, and the page's links must point there.
TEST_F(SitePublish, PreviewSiteKeepsThePluginFolderBesideThePage)
{
    m_workspace->previewInstalled = true;
    const QString site = m_temp.filePath("preview");
    const SiteExporter::Result result = SiteExporter(document).exportSite(site, "preview");
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(site + "/shop/index_files/system/bootstrap.php"));
    EXPECT_TRUE(QFileInfo::exists(site + "/shop/index_files/data/products.json"));
    EXPECT_TRUE(QFileInfo::exists(site + "/shop/index_files/Glimra.png"));
    PhpServer server(site);
    const auto page = server.get("/shop/index.php");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("Blue mug"));
    EXPECT_TRUE(page.body.contains("index_files/Glimra-menu.png"));
    EXPECT_FALSE(hasPhpComplaint(QString::fromUtf8(page.body) + server.log())) << page.body.constData();
}

TEST_F(SitePublish, UnsafePageAndResourceNamesFailTheExportWithoutWritingOutside)
{
    auto outside = std::make_shared<RWPage>("Escape");
    outside->setFolder("../../escaped");
    document->addPage(outside);
    document->resources()->addChild(std::make_shared<RWSiteResource>("..", QByteArray("x")));
    // The site lies two levels down on purpose: from deep/site, the folder ../../escaped would
    // land directly in the test's temporary folder, where the check below looks for it.
    const QString site = m_temp.filePath("deep/site");
    const SiteExporter::Result result = SiteExporter(document).exportSite(site, "publish");
    EXPECT_FALSE(result.ok);
    // One problem for the page and one for the resource, so the first does not stop the export
    // from reaching the second.
    EXPECT_EQ(result.problems.size(), 2) << result.problems.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_temp.filePath("escaped")));
    // The shop page is still written, so one refused name does not cost the user the rest of the
    // site.
    EXPECT_TRUE(QFileInfo::exists(site + "/shop/index.php"));
    EXPECT_FALSE(SiteExporter(document).exportSite(site, "bogus").ok);
}

TEST_F(SitePublish, SummaryCountsEveryFileWrittenAndTheirBytes)
{
    const QString site = m_temp.filePath("counted");
    const SiteExporter::Result result = SiteExporter(document).exportSite(site, "publish");
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    int files = 0;
    qint64 bytes = 0;
    // Counts the files again from the disk, without using the exporter's own lists, so a file
    // written but not reported shows up as a difference.
    for (QDirIterator it(site, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        ++files;
        bytes += QFileInfo(it.next()).size();
    }
    EXPECT_EQ(result.files, files);
    EXPECT_EQ(result.bytes, bytes);
    // Guards against agreement on nothing: the total must be larger than one file that is known to
    // be there.
    EXPECT_GT(result.bytes, QFileInfo(site + "/rw_common/plugins/vantorypro/data/products.json").size());
}

TEST_F(SitePublish, ProgressNamesEachStepAndCancellingStopsTheExport)
{
    auto about = std::make_shared<RWPage>("About");
    about->setFolder("about");
    document->addPage(about);
    int ended = 0;
    // The handler refers to the local counter, which is why the test removes this observer at its
    // end.
    NotificationCenter::defaultCenter().addObserver(this, kRWExporterSiteExportDidEnd,
                                                    [&](const Notification &) { ++ended; });

    QStringList steps;
    SiteExporter exporter(document);
    exporter.setProgressHandler([&](int done, int total, const QString &step) {
        steps << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(step);
        return true;
    });
    ASSERT_TRUE(exporter.exportSite(m_temp.filePath("whole"), "publish").ok);
    // The total of 3 is two pages and one resource. Each step is announced before it is done, with
    // the number already finished, and a last call with an empty name reports completion.
    EXPECT_EQ(steps, QStringList({"0/3 Shop", "1/3 About", "2/3 mug photo.png", "3/3 "}));
    EXPECT_EQ(ended, 1);

    // Cancelled before the second page: the first is written, nothing after it. An incomplete
    // site is no publish: the shop does not record its first one nor show the checklist.
    rw()->removeValue("pagePublished");
    // The complete export above recorded a publish and posted its URL; both are cleared so that
    // the checks below speak for the cancelled export alone.
    feed->posted.clear();
    const QString site = m_temp.filePath("cancelled");
    // The call for Shop comes with done 0 and returns true; the call for About comes with done 1
    // and returns false, which stops the export there.
    exporter.setProgressHandler([](int done, int, const QString &) { return done < 1; });
    const SiteExporter::Result result = exporter.exportSite(site, "publish");
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.pageFiles, QStringList{"shop/index.php"});
    EXPECT_FALSE(QFileInfo::exists(site + "/about"));
    EXPECT_FALSE(QFileInfo::exists(site + "/resources"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(rw()->contains("pagePublished"));
    EXPECT_TRUE(feed->posted.isEmpty());

    // So is a site the export could not write whole.
    about->setFileName("../escape");
    // An empty handler takes the cancelling one away, so this export fails because of the file
    // name and nothing else.
    exporter.setProgressHandler({});
    EXPECT_FALSE(exporter.exportSite(m_temp.filePath("failed"), "publish").ok);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(rw()->contains("pagePublished"));
    // Puts the valid name back, or the preview below would fail as well.
    about->setFileName("index");

    // A preview is no site export.
    ASSERT_TRUE(exporter.exportSite(m_temp.filePath("preview"), "preview").ok);
    EXPECT_EQ(ended, 1);
    NotificationCenter::defaultCenter().removeObserver(this);
}

namespace {

// Every file below a folder whose text holds `text`.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList found;
    // Hidden files are asked for explicitly, since QDir::Files alone would pass over names that
    // begin with a dot.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) {
            found.append(it.filePath());
        }
    }
    return found;
}

// Keeps a document together with its shop plug-in, so that TearDown can unload the plug-in without
// searching the pages for it.
struct OpenDocument {
    RWDocumentPtr document;
    ZNTVantoryPtr plugin;
};

} // namespace

// Marks the first document with a style sheet and a mail password. Each ends up in one file of its
// exported site, so finding either text in another site means the files of two documents were
// mixed.
class OtherDocuments : public SitePublish {
protected:
    void SetUp() override
    {
        SitePublish::SetUp();
        rw()->setValue("a{}", "customizerCSS");
        config()->setValue("smtp-secret", "VT_EMAIL_SMTP_PASSWORD");
    }
    void TearDown() override
    {
        // The second documents are unloaded first, while the fixture's temporary folder and
        // workspace are still in place.
        for (const OpenDocument &open : m_others) {
            open.plugin->unloadPluginOnDocumentClose();
        }
        SitePublish::TearDown();
    }

    // A second document: a copy of the first (its pages keep their ids) or one of its own.
    OpenDocument &openSecond(bool copy)
    {
        OpenDocument open;
        if (copy) {
            QString error;
            // Writing the document to an archive and reading it back gives separate objects with
            // the same page ids, as when a user opens a copied file.
            open.document = RWDocumentFile::fromData(RWDocumentFile::archive(*document), &error);
            EXPECT_TRUE(open.document) << error.toStdString();
            // The cast gives null if the first page has another plug-in or none, so a test that
            // asks for a copy checks the pointer before using it.
            open.plugin = std::dynamic_pointer_cast<ZNTVantory>(open.document->pages().first()->plugin());
        } else {
            open.document = std::make_shared<RWDocument>();
            auto shop = std::make_shared<RWPage>(QStringLiteral("Other shop"));
            open.document->addPage(shop);
            // Not marked as a valid instance here: each test that opens such a document chooses
            // whether its page writes anything.
            open.plugin = ZNTVantory::init();
            shop->setPlugin(open.plugin);
            open.plugin->setPanels(demoPanels());
        }
        m_others.append(open);
        // The reference holds until the next openSecond, whose append may move the list's
        // elements.
        return m_others.last();
    }

    QList<OpenDocument> m_others;
};

// The parameter is the export mode, so each test of this suite runs once for publish and once for
// preview.
class TwoDocuments : public OtherDocuments, public ::testing::WithParamInterface<const char *> {};

TEST_P(TwoDocuments, APageThatWritesNothingIsHandedNoneOfAnotherDocumentsFiles)
{
    const QString mode = GetParam();
    m_workspace->previewInstalled = true;
    const QString siteA = m_temp.filePath("a");
    ASSERT_TRUE(SiteExporter(document).exportSite(siteA, mode).ok);
    // Shows that both markers really reach the first site; without this the empty lists expected
    // below would prove nothing.
    ASSERT_EQ(filesHolding(siteA, "smtp-secret").size(), 1);
    ASSERT_EQ(filesHolding(siteA, "a{}").size(), 1);

    OpenDocument &other = openSecond(false);
    other.plugin->setIsValidInstance(false);
    const QString siteB = m_temp.filePath("b");
    const SiteExporter::Result result = SiteExporter(other.document).exportSite(siteB, mode);
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    EXPECT_EQ(filesHolding(siteB, "smtp-secret"), QStringList());
    EXPECT_EQ(filesHolding(siteB, "a{}"), QStringList());
    EXPECT_EQ(result.pluginFolders, QStringList());
    // The inactive page itself is still written, as the one file that carries the notice.
    EXPECT_EQ(filesHolding(siteB, "This shop page is not active").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoDocuments, ::testing::Values("publish", "preview"));

TEST_F(OtherDocuments, ACopiedDocumentWithTheSamePageIdsKeepsItsOwnFiles)
{
    OpenDocument &copy = openSecond(true);
    ASSERT_TRUE(copy.plugin);
    // The equal ids are the point of the test: a temporary folder named by the plug-in's id alone
    // would be the same for both documents.
    ASSERT_EQ(copy.plugin->uniqueID(), plugin->uniqueID());
    // From here on only the first document has a style sheet, so a style.css in the second site
    // could not be the copy's own.
    copy.plugin->panels()->dictionary("RW")->removeValue("customizerCSS");
    EXPECT_NE(copy.plugin->tempFilesDirectory("vantorypro"), exportFolder());

    const QString siteA = m_temp.filePath("a");
    const QString siteB = m_temp.filePath("b");
    ASSERT_TRUE(SiteExporter(document).exportSite(siteA, "publish").ok);
    ASSERT_TRUE(SiteExporter(copy.document).exportSite(siteB, "publish").ok);
    EXPECT_TRUE(QFileInfo::exists(siteA + "/rw_common/plugins/vantorypro/data/style.css"));
    EXPECT_FALSE(QFileInfo::exists(siteB + "/rw_common/plugins/vantorypro/data/style.css"));
    // Exporting the copy must also leave the first document's temporary file in place.
    EXPECT_TRUE(QFileInfo::exists(dataFile("style.css")));

    // The copy's own earlier file goes too once the author empties the CSS.
    rw()->setValue("", "customizerCSS");
    // Exports into siteA again, where style.css still lies from the earlier run, so this checks
    // that an old file is removed and not merely that no new one is written.
    ASSERT_TRUE(SiteExporter(document).exportSite(siteA, "publish").ok);
    EXPECT_FALSE(QFileInfo::exists(siteA + "/rw_common/plugins/vantorypro/data/style.css"));
}

TEST_F(SitePublish, LinksInTheOutputFolderAreReplacedNotWrittenThrough)
{
    // A header with a picture, which the export writes into the page's files folder.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    // The header is now taken from the styled text set below, whose embedded picture the export
    // saves as a file.
    rw()->setValue("StyledText", "headerEditorType");
    rw()->setValue(
        StyledText::fromHtml("<p>Hi <img src=\"data:image/png;base64," + png.toBase64() + "\"></p>"),
        "headerStyledText");

    // The export names the picture by its content: the first 16 of the 32 hex digits of its MD5.
    // Working the name out here lets a case put a link exactly where the picture will be written.
    const QString pictureName =
        "image-" + QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex().left(16) + ".png";
    const QString plugin = "rw_common/plugins/vantorypro";
    struct Case {
        QString link;
        bool toFile; // a link to a file outside, else to a folder outside
    };
    // Covers the page, its files folder and picture, the shared plug-in folder at several depths
    // and the resources, because a link at any level of a path could lead the export elsewhere.
    const Case cases[] = {
        {"shop", false},
        {"shop/index_files", false},
        {"shop/index.php", true},
        {"shop/index_files/" + pictureName, true},
        {"rw_common", false},
        {"rw_common/plugins", false},
        {plugin, false},
        {plugin + "/data", false},
        {plugin + "/data/config.php", true},
        {plugin + "/system", false},
        {"resources", false},
        {"resources/images", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        QTemporaryDir temp;
        const QString site = temp.filePath("site");
        const QString outside = temp.filePath("outside");
        const QString victim = temp.filePath("victim.txt");
        QDir().mkpath(outside);
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        const QString link = site + '/' + c.link;
        // Creates real parent folders and leaves the last part to the link; for shop/index_files
        // this makes site/shop and then links index_files.
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(c.toFile ? victim : outside, link));

        const SiteExporter::Result result = SiteExporter(document).exportSite(site, "publish");
        ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
        // The outside folder must stay empty and the outside file unchanged, whichever of the two
        // the link pointed to.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "precious");
        file.close();
        // A path that does not exist is no link either, so the lines below also check that the
        // real output was written.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(site + "/shop/index.php"));
        EXPECT_EQ(QDir(site + "/shop/index_files").entryList({"image-*.png"}).size(), 1);
        EXPECT_TRUE(QFileInfo::exists(site + "/resources/images/mug photo.png"));
        EXPECT_EQ(filesHolding(site + '/' + plugin + "/data", "VT_EMAIL_FROM_ADDRESS").size(), 1);
    }
}

TEST_F(OtherDocuments, TemporaryFoldersArePrivateAndGoWithTheirDocument)
{
    const QString root = RWAbstractPlugin::tempFilesRoot();
    ASSERT_TRUE(QDir().mkpath(root));
    // Qt's permission digits stand for owner, current user, group and others, so 7755 lets group
    // and others read and enter. The export must narrow a root that already exists this way.
    ASSERT_TRUE(QFile::setPermissions(root, QFile::Permissions(0x7755)));

    OpenDocument &other = openSecond(false);
    other.plugin->setIsValidInstance(true);
    const QString folder = root + '/' + other.document->temporaryFolderName();
    ASSERT_TRUE(SiteExporter(other.document).exportSite(m_temp.filePath("b"), "publish").ok);
    // The mask 0077 picks the group and others digits, and none of their bits may remain.
    EXPECT_EQ(QFileInfo(root).permissions() & QFile::Permissions(0x0077), QFile::Permissions());
    EXPECT_TRUE(QFileInfo::exists(folder + '/' + other.plugin->uniqueID() + "/vantorypro/data/config.php"));

    other.plugin->unloadPluginOnDocumentClose();
    // Drops the last references to the second document and leaves the reference other dangling, so
    // the check uses the path worked out earlier. It also keeps TearDown from unloading the
    // plug-in a second time.
    m_others.clear();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

namespace {

// Runs something while an alert is open, as a window's timer can while the alert's own event
// loop runs.
class NestingAlertPresenter final : public AlertPresenter {
public:
    std::function<void()> whileOpen;
    int runModal(const Alert &alert) override
    {
        Q_UNUSED(alert);
        // The member is emptied before the function runs, so an alert opened by the nested export
        // does not start it again, and an empty member afterwards shows that an alert did open.
        if (whileOpen)
            std::exchange(whileOpen, {})();
        return Alert::FirstButtonReturn;
    }
};

} // namespace

TEST_F(OtherDocuments, AnotherExportWhileTheResourceAlertIsOpenLeavesThePageItsOwnFolders)
{
    // The identifier matches no resource in the site, which makes the first document's export open
    // the alert during which the other export runs.
    addProduct("Lost picture")
        ->resources()
        ->append(Dictionary::create({{"identifier", "no-such-resource"}, {"path", "x"}}));
    // Tries the nested export both with a page that writes no plug-in files and with one that
    // writes its own, as either could disturb the folders of the page still waiting.
    for (const bool otherIsValid : {false, true}) {
        SCOPED_TRACE(otherIsValid ? "the other page writes" : "the other page writes nothing");
        OpenDocument &other = openSecond(false);
        other.plugin->setIsValidInstance(otherIsValid);
        auto presenter = std::make_shared<NestingAlertPresenter>();
        const QString siteB = m_temp.filePath(otherIsValid ? "b-valid" : "b-invalid");
        presenter->whileOpen = [&] {
            EXPECT_TRUE(SiteExporter(other.document).exportSite(siteB, "publish").ok);
        };
        AlertPresenterScope scope(presenter);

        const QString siteA = m_temp.filePath(otherIsValid ? "a-valid" : "a-invalid");
        const SiteExporter::Result result = SiteExporter(document).exportSite(siteA, "publish");
        ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
        // Makes sure the alert came up and the nested export ran; otherwise the checks below would
        // pass without testing anything.
        EXPECT_FALSE(presenter->whileOpen);
        EXPECT_EQ(result.pluginFolders.size(), 5) << result.pluginFolders.join(' ').toStdString();
        // The password belongs in the first site once, even though another export ran in the
        // middle of this one.
        EXPECT_EQ(filesHolding(siteA, "smtp-secret").size(), 1);
        EXPECT_EQ(filesHolding(siteB, "smtp-secret"), QStringList());
    }
}
