/*
 * Checks what the plugin writes to its temporary export folder and which paths it then hands over
 * for the export. A typical test changes the panels' data, calls extraFilesNeededInExportFolder()
 * on the plugin to write the files, and reads them back from disk or through PHP. The class method
 * classExtraFilesNeededInExportFolder() reports the paths that belong to the latest instance call,
 * so it has to come second. Several tests export twice, because what remains from the earlier run
 * matters: failed writes keep the old file, while files no longer wanted disappear.
 */
#include "PublishFixture.h"

#include "Source/NSStringAdditions.h"

#include "Platform/Alert.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every user constant that config.php defines, as PHP reads it back.
QJsonObject phpConstants(const QString &configPath, QString *errors)
{
    // The path goes in as an argument, so it needs no quoting inside the PHP code. Output printed
    // by config.php itself would come before the JSON and break the parsing, which leaves an empty
    // object and makes the callers' comparisons fail. JSON_THROW_ON_ERROR turns a value that can't
    // be encoded into a PHP error instead of empty output.
    const QByteArray out = PublishFixture::runPhp(
        {QStringLiteral("-r"),
         QStringLiteral(
             "include $argv[1]; echo json_encode(get_defined_constants(true)['user'], JSON_THROW_ON_ERROR);"),
         configPath},
        errors);
    return QJsonDocument::fromJson(out).object();
}

// Reads the names from the template itself, so a placeholder added there is tested without a
// change here. A name that occurs twice is listed twice.
QStringList templatePlaceholders()
{
    QFile file(ZNTVantory::bundle().pathForResource(QStringLiteral("config"), QStringLiteral("php"),
                                                    QStringLiteral("Templates")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList names;
    auto it = QRegularExpression(QStringLiteral("%([A-Za-z0-9_]+)%")).globalMatch(text);
    while (it.hasNext()) {
        names.append(it.next().captured(1));
    }
    return names;
}

} // namespace

using ExportFolder = PublishFixture;

TEST_F(ExportFolder, WritesTheDataFilesAndListsTheFolders)
{
    rw()->setValue(QStringLiteral("body{color:red}"), QStringLiteral("customizerCSS"));
    addProduct(QStringLiteral("Mug"));
    // The instance method writes the files but returns an empty list; the folders come from the
    // class method below.
    EXPECT_TRUE(plugin->extraFilesNeededInExportFolder(params("publish")).isEmpty());

    for (const char *name : {"config.php", "products.json", "settings.json", "cart.json", "payment.json",
                             "localization.json", "style.css"}) {
        EXPECT_TRUE(QFileInfo::exists(dataFile(name))) << name;
    }
    EXPECT_EQ(readDataFile("style.css"), "body{color:red}");
    const QString frontend = ZNTVantoryExportFolder::frontendFolder();
    // Compared as a list, so the order counts too. Two folders lie in the export folder and three
    // in the frontend folder.
    const QStringList expected{exportFolder() + "/data", frontend + "/resources", frontend + "/system",
                               frontend + "/templates", exportFolder() + "/helpers"};
    EXPECT_EQ(ZNTVantory::classExtraFilesNeededInExportFolder(params("publish")), expected);
    for (const QString &folder : expected) {
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    EXPECT_TRUE(Log::capturedLines().isEmpty()) << Log::capturedLines().join('\n').toStdString();
}

// The list is the five folders of a normal export followed by two images, hence seven entries with
// the images at 5 and 6.
TEST_F(ExportFolder, PreviewWithThePreviewApplicationAddsItsImages)
{
    m_workspace->previewInstalled = true;
    plugin->extraFilesNeededInExportFolder(params("preview"));
    const auto list = ZNTVantory::classExtraFilesNeededInExportFolder(params("preview"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 7);
    EXPECT_TRUE(list->at(5).endsWith("/Glimra.png"));
    EXPECT_TRUE(list->at(6).endsWith("/Glimra-menu.png"));
    EXPECT_TRUE(QFileInfo::exists(list->at(5)));

    // A page that writes nothing is handed nothing, not the list of the export before it.
    plugin->setIsValidInstance(false);
    plugin->extraFilesNeededInExportFolder(params("preview"));
    // An invalid instance gives no list at all, which differs from the empty list that a refused
    // page id gives.
    EXPECT_EQ(ZNTVantory::classExtraFilesNeededInExportFolder(params("preview")), std::nullopt);
}

TEST_F(ExportFolder, PhpReadsEveryConfigValueBackExactly)
{
    // Strings that could end a PHP literal early, start or close a PHP block, expand as variables
    // or be taken for template syntax. "%VT_COUPONS% stays" comes back unchanged only if inserted
    // text isn't searched for placeholders again.
    const QStringList hostile{
        QStringLiteral("it's"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("back\\slash"),
        QStringLiteral("trailing\\"),
        QStringLiteral("\\'"),
        QStringLiteral("'); echo 'pwned'; //"),
        QStringLiteral("?> <?php echo 'pwned'; ?>"),
        QStringLiteral("${x} {$y} $z"),
        QStringLiteral("line one\nline two\r\nthree"),
        QString::fromUtf8("Größe Ünïcødé – 日本"),
        QStringLiteral("Save 20% now, 10% more"),
        QStringLiteral("%VT_COUPONS% stays"),
        QStringLiteral("100%"),
    };
    const QStringList names = templatePlaceholders();
    // Stops the test if the template couldn't be read, since the loops below would then have
    // nothing to compare.
    ASSERT_GE(names.size(), hostile.size());
    QMap<QString, QString> expected;
    int i = 0;
    for (const QString &name : names) {
        // These two hold JSON built from the cart's costs and the blacklist, and
        // CouponsAndBlacklistReachConfigAsJSON covers them.
        if (name == QLatin1String("VT_BLACKLIST") || name == QLatin1String("VT_COUPONS")) {
            continue;
        }
        // Starts over when the names outnumber the strings: with 13 strings, the 14th name gets
        // "it's" again. For a repeated name the later text replaces the earlier one in both
        // config() and expected, so they still agree.
        const QString text = hostile.at(i++ % hostile.size());
        config()->setValue(text, name);
        expected.insert(name, text);
    }
    plugin->extraFilesNeededInExportFolder(params("publish"));

    QString errors;
    const QJsonObject constants = phpConstants(dataFile("config.php"), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(constants.value(it.key()).toString(), it.value()) << it.key().toStdString();
    }
    EXPECT_FALSE(readDataFile("config.php").contains("pwned'; ?>\n"));
}

TEST_F(ExportFolder, ConfigValuesByType)
{
    config()->setValue(1, QStringLiteral("VT_EMAIL_SMTP_PORT"));
    config()->setValue(2.5, QStringLiteral("VT_DOWNLOAD_LINK_LIFETIME"));
    // Arrays and dictionaries have no text form here and must come out as '', while the numbers
    // above become quoted strings.
    config()->setValue(Array::create({1, 2}), QStringLiteral("VT_EMAIL_FROM_NAME"));
    config()->setValue(Dictionary::create({{"a", 1}}), QStringLiteral("VT_EMAIL_SMTP_HOST"));
    config()->setValue(QStringLiteral("it's"), QStringLiteral("VT_EMAIL_SMTP_USER"));
    config()->setValue(QStringLiteral("unused"), QStringLiteral("VT_NOT_IN_TEMPLATE"));
    plugin->extraFilesNeededInExportFolder(params("publish"));

    const QString text = QString::fromUtf8(readDataFile("config.php"));
    EXPECT_TRUE(text.contains(QStringLiteral("'VT_EMAIL_SMTP_PORT', '1'")));
    EXPECT_TRUE(text.contains(QStringLiteral("'VT_DOWNLOAD_LINK_LIFETIME', '2.5'")));
    EXPECT_TRUE(text.contains(QStringLiteral("'VT_EMAIL_FROM_NAME', ''")));
    EXPECT_TRUE(text.contains(QStringLiteral("'VT_EMAIL_SMTP_HOST', ''")));
    // In the file this reads it\'s, with the quote escaped for a single-quoted PHP string.
    EXPECT_TRUE(text.contains(QStringLiteral("'VT_EMAIL_SMTP_USER', 'it\\'s'")));
    // Keys the panels never set leave no placeholder behind, and no blacklist gives ''.
    EXPECT_TRUE(text.contains(QStringLiteral("'VT_AMAZON_S3_REGION', ''")));
    EXPECT_TRUE(text.contains(QStringLiteral("'VT_BLACKLIST', ''")));
    EXPECT_FALSE(text.contains(QStringLiteral("%VT_")));
}

TEST_F(ExportFolder, CouponsAndBlacklistReachConfigAsJSON)
{
    // Four costs give two coupons: the repeated SAVE10 falls on the same md5 key, and the fee has
    // no couponCode.
    const ArrayPtr costs = jsonGroup("cart")->array("costs");
    costs->append(Dictionary::create({{"couponCode", "SAVE10"}}));
    costs->append(Dictionary::create({{"couponCode", "SAVE10"}}));
    costs->append(Dictionary::create({{"couponCode", "it's \\ 50%"}}));
    costs->append(Dictionary::create({{"name", "Fee"}}));
    rw()->setValue(
        Array::create({Dictionary::create({{"type", "email"}, {"value", "bad@x.org"}, {"notes", "n"}})}),
        QStringLiteral("blacklist"));
    plugin->extraFilesNeededInExportFolder(params("publish"));

    QString errors;
    const QJsonObject constants = phpConstants(dataFile("config.php"), &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.toStdString();
    const QJsonObject coupons =
        QJsonDocument::fromJson(constants.value("VT_COUPONS").toString().toUtf8()).object();
    EXPECT_EQ(coupons.size(), 2);
    EXPECT_EQ(coupons.value(md5Hex("SAVE10")).toString(), "SAVE10");
    EXPECT_EQ(coupons.value(md5Hex("it's \\ 50%")).toString(), "it's \\ 50%");
    const QJsonArray blacklist =
        QJsonDocument::fromJson(constants.value("VT_BLACKLIST").toString().toUtf8()).array();
    ASSERT_EQ(blacklist.size(), 1);
    EXPECT_EQ(blacklist.at(0).toObject().value("value").toString(), "bad@x.org");
    // Notes stay in the document and aren't published with the entry.
    EXPECT_FALSE(blacklist.at(0).toObject().contains("notes"));

    costs->clear();
    plugin->extraFilesNeededInExportFolder(params("publish"));
    // With no coupons the value must still be an object, {}, and not an empty list.
    EXPECT_EQ(phpConstants(dataFile("config.php"), &errors).value("VT_COUPONS").toString(), "{}");
}

// The published groups are altered copies: cart.json carries the md5 of a coupon code where the
// document has the code itself. That hash is also the key under which VT_COUPONS lists the code.
TEST_F(ExportFolder, GroupFilesCarryThePublishedCopies)
{
    jsonGroup("cart")->array("costs")->append(Dictionary::create({{"couponCode", "SAVE10"}}));
    plugin->extraFilesNeededInExportFolder(params("publish"));

    const QJsonObject settings = QJsonDocument::fromJson(readDataFile("settings.json")).object();
    EXPECT_EQ(settings["general"]["siteURL"].toString(), "http://shop.example/");
    EXPECT_EQ(settings["general"]["pageURL"].toString(), "http://shop.example/shop/index.php");
    EXPECT_EQ(settings["general"]["checklistURL"].toString(), "http://shop.example/shop/index.php?checklist");
    EXPECT_EQ(settings["cart"]["disclaimerContent"].toString(), "Terms");
    // The page address is an exception, as the export also stores it in the document's own
    // settings.
    EXPECT_EQ(jsonGroup("settings")->dictionary("general")->string("pageURL"),
              "http://shop.example/shop/index.php");
    const QJsonObject cart = QJsonDocument::fromJson(readDataFile("cart.json")).object();
    EXPECT_EQ(cart["costs"][0]["couponCode"].toString(), md5Hex("SAVE10"));
    EXPECT_EQ(cart["shipping"][0]["name"].toString(), "Post");
}

TEST_F(ExportFolder, GroupKeysThatAreNoUsableFileNamesAreSkipped)
{
    const DictionaryPtr json = plugin->panels()->dictionary("JSON");
    // Besides empty names, dot names and names with separators, "products" is refused because its
    // file would replace the catalogue, products.json.
    const QStringList bad{"", ".", "..", "../escape", "a/b", "a\\b", "/abs", "products"};
    addProduct("Mug");
    for (const QString &key : bad) {
        json->setValue(Dictionary::create({{"x", 1}}), key);
    }
    QDir(exportFolder()).mkpath(".");
    plugin->extraFilesNeededInExportFolder(params("publish"));

    EXPECT_TRUE(QFileInfo::exists(dataFile("settings.json")));
    EXPECT_TRUE(QFileInfo::exists(dataFile("cart.json")));
    EXPECT_FALSE(QFileInfo::exists(exportFolder() + "/escape.json"));
    EXPECT_FALSE(QFileInfo::exists(exportFolder() + "/.json"));
    EXPECT_FALSE(QFileInfo::exists(exportFolder() + "/data/a"));
    EXPECT_FALSE(QFileInfo::exists("/abs.json"));
    // The catalogue still holds the product, so the group of the same name didn't overwrite it.
    EXPECT_TRUE(readDataFile("products.json").contains("Mug"));
    int skipped = 0;
    for (const QString &line : Log::capturedLines()) {
        skipped += line.startsWith("Vantory - Skipping settings group");
    }
    // One log line is expected for each refused key, which also catches a key that was dropped
    // silently.
    EXPECT_EQ(skipped, bad.size());
}

TEST_F(ExportFolder, GroupThatJSONCannotCarryIsLoggedAndKeepsItsOldFile)
{
    plugin->extraFilesNeededInExportFolder(params("publish"));
    const QByteArray before = readDataFile("localization.json");
    // A date has no JSON form, so this makes the whole localization group impossible to write.
    jsonGroup("localization")->setValue(QDateTime::currentDateTime(), "stamp");
    plugin->panels()->dictionary("JSON")->setValue("not a group", "loose");
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_EQ(readDataFile("localization.json"), before);
    EXPECT_FALSE(QFileInfo::exists(dataFile("loose.json")));
    EXPECT_TRUE(QFileInfo::exists(dataFile("settings.json")));
    // Two of each message: one for the localization group with the date, one for "loose", which is
    // a string and not a group.
    EXPECT_EQ(Log::capturedLines().filter("Vantory: invalid JSON data generated").size(), 2);
    EXPECT_EQ(Log::capturedLines().filter("Vantory - Error generating JSON: ").size(), 2);
}

TEST_F(ExportFolder, HelperFoldersFollowDigitalVersionsAndPaymentMethods)
{
    const QString helpers = exportFolder() + "/helpers/";
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_TRUE(QFileInfo::exists(helpers + "PHPMailer/PHPMailer.php"));
    EXPECT_TRUE(QFileInfo::exists(helpers + "PayPal/PayPal.php"));
    EXPECT_FALSE(QFileInfo::exists(helpers + "S3"));

    // A digital version of a product that is not exported still needs the S3 helper.
    auto product = addProduct("Ebook", 0);
    product->versions()->first().toDictionary()->dictionary("delivery")->setValue(1, "digital");
    const DictionaryPtr paypal = jsonGroup("payment")->dictionary("paypal");
    // Turning the method off must remove the folder copied by the export before, not just skip
    // copying it.
    paypal->setValue(false, "enable");
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_TRUE(QFileInfo::exists(helpers + "S3/S3.php"));
    EXPECT_FALSE(QFileInfo::exists(helpers + "PayPal"));

    paypal->setValue(true, "enable");
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_TRUE(QFileInfo::exists(helpers + "PayPal/PayPal.php"));

    // An existing copy is never refreshed.
    QFile marker(helpers + "PHPMailer/marker");
    // The marker isn't part of the helper, so it would be lost if the export replaced the folder.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_TRUE(marker.exists());
}

TEST_F(ExportFolder, PageIdThatLeavesTheTemporaryFoldersWritesNothing)
{
    plugin->extraFilesNeededInExportFolder(params("publish"));
    ASSERT_TRUE(ZNTVantory::classExtraFilesNeededInExportFolder(params("publish")));
    const qsizetype logged = Log::capturedLines().size();
    // The page id becomes part of the temporary path, so these parent steps lead out of the root
    // for temporary files.
    auto bent = std::make_shared<RWPage>("../../../bent", "Shop");
    // The plugin is moved from the fixture's page to the new one, and moved back at the end of the
    // test.
    page->setPlugin({});
    document->addPage(bent);
    bent->setPlugin(plugin);
    const QString folder = plugin->tempFilesDirectory("vantorypro");
    ASSERT_FALSE(ZNTVantoryExportFolder::isInsideTempFilesRoot(folder));
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Nothing of the earlier page's export is handed out for this one.
    EXPECT_EQ(ZNTVantory::classExtraFilesNeededInExportFolder(params("publish")), QStringList());
    // Exactly one new line, so the refusal is reported once and no further step adds errors of its
    // own.
    EXPECT_EQ(Log::capturedLines().size(), logged + 1);
    bent->setPlugin({});
    page->setPlugin(plugin);
}

TEST_F(ExportFolder, HelperFolderNamesCannotLeaveTheHelperFolder)
{
    plugin->extraFilesNeededInExportFolder(params("publish"));
    ASSERT_TRUE(QFileInfo::exists(dataFile("config.php")));
    const DictionaryPtr payment = jsonGroup("payment");
    // A disabled method has its helper folder removed. Taken literally, "../data" under helpers is
    // the data folder, so config.php would be at risk. The enabled entry after it tries the same
    // with copying, to a place outside the export folder.
    payment->setValue(Dictionary::create({{"enable", false}, {"helperFolder", "../data"}}), "evil");
    payment->setValue(Dictionary::create({{"enable", true}, {"helperFolder", "../../../../tmp"}}), "worse");
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_TRUE(QFileInfo::exists(dataFile("config.php")));
    EXPECT_TRUE(QFileInfo::exists(exportFolder() + "/helpers/PHPMailer"));
}

TEST_F(ExportFolder, FailedWriteKeepsThePreviousFile)
{
    addProduct("First");
    plugin->extraFilesNeededInExportFolder(params("publish"));
    const QByteArray before = readDataFile("products.json");
    const QByteArray settingsBefore = readDataFile("settings.json");
    ASSERT_TRUE(before.contains("First"));

    addProduct("Second");
    jsonGroup("settings")->dictionary("general")->setValue("Changed", "shopName");
    // A write fails where this returns true, so cart.json is the one file that can still be
    // written. The hook is set on the class and not on the plugin, so it stays in force until it
    // is cleared below. The checks in between are EXPECTs, which don't leave the test before that.
    ZNTVantoryExportFolder::setWriteFailureForTesting(
        [](const QString &path) { return !path.endsWith("cart.json"); });
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_EQ(readDataFile("products.json"), before);
    EXPECT_EQ(readDataFile("settings.json"), settingsBefore);
    EXPECT_TRUE(Log::capturedLines().contains(
        QStringLiteral("Vantory - Error writing JSON file to temp dir: write to %1 failed")
            .arg(dataFile("products.json"))));
    const QStringList leftovers = QDir(exportFolder() + "/data").entryList(QDir::Files);
    // Equal counts mean that failed writes left no temporary files behind. This test must not set
    // customizerCSS, as style.css would then count as a leftover.
    EXPECT_EQ(leftovers.size(),
              QDir(exportFolder() + "/data").entryList({"*.json", "*.php"}, QDir::Files).size())
        << leftovers.join(' ').toStdString();

    // With the hook gone the next export succeeds, so a failure doesn't block later writes.
    ZNTVantoryExportFolder::setWriteFailureForTesting({});
    plugin->extraFilesNeededInExportFolder(params("publish"));
    EXPECT_TRUE(readDataFile("products.json").contains("Second"));
}

TEST_F(ExportFolder, DataFolderHoldsOnlyWhatThisExportWrote)
{
    rw()->setValue(QStringLiteral("a{}"), QStringLiteral("customizerCSS"));
    plugin->extraFilesNeededInExportFolder(params("publish"));
    ASSERT_EQ(readDataFile("style.css"), "a{}");
    ASSERT_TRUE(QFileInfo::exists(dataFile("payment.json")));
    QFile stray(dataFile("stray.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    // Empty CSS means no style.css, and a removed group means no file for it, so both must go
    // along with the stray file.
    rw()->setValue(QStringLiteral(""), QStringLiteral("customizerCSS"));
    plugin->panels()->dictionary("JSON")->removeValue("payment");
    plugin->extraFilesNeededInExportFolder(params("publish"));
    // entryList sorts by name, so the expected names are in alphabetical order. Hidden entries are
    // included to catch dot files, and products.json is written even without products.
    EXPECT_EQ(
        QDir(exportFolder() + "/data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({"cart.json", "config.php", "localization.json", "products.json", "settings.json"}));
}

// State 1 exports a product, 0 leaves it out, and -1 exports it with hidden set to 1. Leaving out
// "Zero" makes no gap, so "Hidden" is at index 1.
TEST_F(ExportFolder, ProductsByExportStateInPageOrder)
{
    addProduct("One", 1);
    addProduct("Zero", 0);
    addProduct("Hidden", -1);
    plugin->extraFilesNeededInExportFolder(params("publish"));
    const QJsonArray products = QJsonDocument::fromJson(readDataFile("products.json")).array();
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(products[0]["name"].toString(), "One");
    EXPECT_EQ(products[0]["hidden"].toInt(), 0);
    EXPECT_EQ(products[1]["name"].toString(), "Hidden");
    EXPECT_EQ(products[1]["hidden"].toInt(), 1);
}

TEST_F(ExportFolder, UnresolvedImagesShowOneAlertAndStillWriteTheCatalogue)
{
    auto presenter = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenterScope scope(presenter);
    // Two products with the same problem must still give one alert for the whole export.
    for (const char *name : {"A", "B"}) {
        addProduct(name)->resources()->append(
            Dictionary::create({{"identifier", "no-such-resource"}, {"path", "x"}}));
    }
    plugin->extraFilesNeededInExportFolder(params("publish"));
    ASSERT_EQ(presenter->shownAlerts().size(), 1);
    EXPECT_EQ(presenter->shownAlerts().first().title,
              ZNTVantory::bundle().localizedString(QStringLiteral("ResourcesErrorTitle")));
    const QJsonArray products = QJsonDocument::fromJson(readDataFile("products.json")).array();
    ASSERT_EQ(products.size(), 2);
    // The image that can't be resolved is replaced by the default one, so the list isn't left
    // empty.
    EXPECT_EQ(products[0]["images"].toArray(), QJsonArray{ZNTVantoryProduct::defaultImageAddress()});
}

TEST_F(ExportFolder, FirstSiteExportRecordsThePublishAndAsksForTheChecklistOnce)
{
    plugin->extraFilesNeededInExportFolder(params("publish"));
    NotificationCenter::defaultCenter().postNotification(kRWExporterSiteExportDidEnd);
    EXPECT_EQ(rw()->value("pagePublished"), Value(true));
    // The same address that settings.json carries as checklistURL.
    EXPECT_EQ(feed->posted, QStringList{"http://shop.example/shop/index.php?checklist"});
    NotificationCenter::defaultCenter().postNotification(kRWExporterSiteExportDidEnd);
    EXPECT_EQ(feed->posted.size(), 1);

    plugin->setIsValidInstance(false);
    // Puts the page back to its unpublished state. If the plugin still reacted, the flag would
    // return and a second request would follow, so their absence shows that an invalid instance
    // ignores the notification.
    rw()->removeValue("pagePublished");
    NotificationCenter::defaultCenter().postNotification(kRWExporterSiteExportDidEnd);
    EXPECT_FALSE(rw()->contains("pagePublished"));
    EXPECT_EQ(feed->posted.size(), 1);
}
