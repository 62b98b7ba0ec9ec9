// The site document file: round trip, foreign and damaged files, pages whose plug-in is
// unknown or refuses its archive, and saves that fail.

#include "FoundationFixtures.h"
#include "TestSupport.h"

#include "Host/RWDocumentFile.h"
#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/KeyedArchive.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Keeps the shop plug-in of the latest sample document within reach, so that a test can alter its
// panels after the document has been built. The page holds the same object, so such a change goes
// into the next archive.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override { ZNTVantory::registerPluginClass(); }

    // A site with a plain page, a shop page with one product, and two resources.
    RWDocumentPtr sampleDocument()
    {
        auto document = std::make_shared<RWDocument>();
        document->setSiteTitle("Bakery");
        document->setSiteURL("https://bakery.example/");
        auto home = std::make_shared<RWPage>("Home");
        document->addPage(home);
        auto shopPage = std::make_shared<RWPage>("Shop");
        shopPage->setFolder("shop");
        document->addPage(shopPage);
        shop = ZNTVantory::init();
        shop->setIsValidInstance(true);
        // With 99 a reload leaves the document unedited. The export version test overwrites it
        // with 0 and gets a page marked as changed.
        shop->panels()->setValue(Dictionary::create({{"exportVersion", 99}, {"headerHTML", "<p>Hi</p>"}}),
                                 "RW");
        auto product = ZNTVantoryProduct::create();
        product->setValue("Rye bread", "name");
        shop->products()->append(product);
        shopPage->setPlugin(shop);
        auto images = std::make_shared<RWSiteFolder>("images");
        // Six bytes: 0xff, 0xd8 and the four letters. The first two are not valid UTF-8, so they
        // would not survive being stored as text.
        images->addChild(std::make_shared<RWSiteResource>("IMG-1", "rye.jpg", QByteArray("\xff\xd8jpeg", 6)));
        document->resources()->addChild(images);
        document->resources()->addChild(
            std::make_shared<RWSiteResource>("IMG-2", "logo.png", QByteArray("png")));
        return document;
    }

    QTemporaryDir dir;
    ZNTVantoryPtr shop;
};

TEST_F(DocumentFileTest, SavedDocumentReopensWithPagesPluginAndResources)
{
    RWDocumentPtr original = sampleDocument();
    // Marks the document as edited first, or the check after the save would pass without write
    // having cleared anything.
    original->pluginChanged(original->pages().at(1));
    const QString path = dir.filePath("site.vsite");
    QString error;
    ASSERT_TRUE(RWDocumentFile::write(*original, path, &error)) << error.toStdString();
    EXPECT_FALSE(original->isDocumentEdited());
    EXPECT_EQ(original->filePath(), QFileInfo(path).absoluteFilePath());

    const RWDocumentPtr reopened = RWDocumentFile::read(path, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    EXPECT_EQ(reopened->siteTitle(), "Bakery");
    EXPECT_EQ(reopened->siteURL(), "https://bakery.example/");
    ASSERT_EQ(reopened->pages().size(), 2);
    EXPECT_EQ(reopened->pages().at(0)->uniqueID(), original->pages().at(0)->uniqueID());
    EXPECT_FALSE(reopened->pages().at(0)->plugin());
    const RWPagePtr shopPage = reopened->pages().at(1);
    EXPECT_EQ(shopPage->folder(), "shop");
    auto plugin = std::dynamic_pointer_cast<ZNTVantory>(shopPage->plugin());
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->page(), shopPage);
    EXPECT_TRUE(plugin->openingSaving());
    EXPECT_TRUE(plugin->isValidInstance());
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.headerHTML"), Value("<p>Hi</p>"));
    ASSERT_EQ(plugin->products()->count(), 1);
    EXPECT_EQ(plugin->products()->at(0).toObject()->value("name"), Value("Rye bread"));
    EXPECT_FALSE(reopened->isDocumentEdited()) << "stored export version is current: not changed at load";

    // One resource lies in images and one at the top, so a count of 2 means that folders are
    // walked through and not counted themselves.
    ASSERT_EQ(reopened->resources()->allResources().size(), 2);
    const RWSiteResourcePtr rye = reopened->resourceForIdentifier("IMG-1");
    ASSERT_TRUE(rye);
    EXPECT_EQ(rye->data(), QByteArray("\xff\xd8jpeg", 6));
    EXPECT_EQ(reopened->resources()->folderPathOfResource("IMG-1"), QString("images"));
}

TEST_F(DocumentFileTest, LoadingTellsThePluginsSoAnOldExportVersionMarksThePageChanged)
{
    RWDocumentPtr original = sampleDocument();
    shop->panels()->dictionary("RW")->setValue(0, "exportVersion");
    QByteArray data = RWDocumentFile::archive(*original);
    const RWDocumentPtr reopened = RWDocumentFile::fromData(data, nullptr);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->isDocumentEdited());
    EXPECT_TRUE(reopened->pages().at(1)->isChanged());
}

TEST_F(DocumentFileTest, ForeignAndDamagedFilesAreRefusedWithAClearError)
{
    const QByteArray good = RWDocumentFile::archive(*sampleDocument());
    struct Case {
        const char *name;
        QByteArray data;
        QString expected;
    };
    // A cut file is told apart from a spoiled one, and both errors name the place. If the archive
    // has 1000 bytes, the half reads as breaking off after 500, and three extra bytes give damaged
    // at byte 1000 of 1003.
    const QList<Case> cases = {
        {"empty", QByteArray(), "is empty"},
        {"text", QByteArray("{\"pages\": []}"), "not a site document"},
        {"other archive", KeyedArchiver::archivedData(Value("hello")), "not a site document"},
        {"cut in the header", good.left(5), "incomplete: it breaks off after 5 bytes"},
        {"cut in half", good.left(good.size() / 2),
         QStringLiteral("incomplete: it breaks off after %1 bytes").arg(good.size() / 2)},
        {"cut before the end", good.left(good.size() - 1), "incomplete"},
        {"garbage tail", good + QByteArray("\x01\x02\x03"),
         QStringLiteral("damaged at byte %1 of %2: The keyed archive is followed by unexpected data")
             .arg(good.size())
             .arg(good.size() + 3)},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(RWDocumentFile::fromData(c.data, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.expected)) << c.name << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(RWDocumentFile::read(dir.filePath("missing.vsite"), &error));
    EXPECT_TRUE(error.contains("cannot be opened")) << error.toStdString();
}

TEST_F(DocumentFileTest, DocumentsOfANewerHostOrWithBrokenPagesAreRefused)
{
    // Writes the right format name before the given fields, so each case gets past the check for a
    // foreign file and fails on what its fields hold or lack.
    auto archiveWith = [](const std::function<void(KeyedArchiver &)> &fields) {
        KeyedArchiver coder;
        coder.encodeString(RWDocumentFile::FormatName, "RWDocumentFormat");
        fields(coder);
        return coder.finishEncoding();
    };
    struct Case {
        const char *name;
        QByteArray data;
        const char *expected;
    };
    const QList<Case> cases = {
        {"newer", archiveWith([](KeyedArchiver &c) {
             c.encodeInteger(RWDocumentFile::FormatVersion + 1, "RWDocumentFormatVersion");
         }),
         "newer version"},
        {"no pages", archiveWith([](KeyedArchiver &c) { c.encodeInteger(1, "RWDocumentFormatVersion"); }),
         "damaged"},
        {"page without id", archiveWith([](KeyedArchiver &c) {
             c.encodeObject(Array::create({Dictionary::create({{"title", "x"}})}), "pages");
             c.encodeObject(Dictionary::create({{"kind", "folder"}}), "resources");
         }),
         "damaged"},
        {"page id leaving its folder", archiveWith([](KeyedArchiver &c) {
             c.encodeObject(Array::create({Dictionary::create({{"uniqueID", "../../outside"}})}), "pages");
             c.encodeObject(Dictionary::create({{"kind", "folder"}}), "resources");
         }),
         "page id is not valid"},
        {"shop page archive broken", archiveWith([](KeyedArchiver &c) {
             // The page record is complete and names a known class; only the two archive bytes are
             // unreadable. The whole document is refused then, unlike a page whose plug-in
             // declines a readable archive, which is kept in stored form.
             c.encodeObject(Array::create({Dictionary::create({{"uniqueID", "P"},
                                                               {"pluginClass", "ZNTVantory"},
                                                               {"pluginArchive", QByteArray("\x9f\x01")}})}),
                            "pages");
             c.encodeObject(Dictionary::create({{"kind", "folder"}}), "resources");
         }),
         "cannot be read"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(RWDocumentFile::fromData(c.data, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.expected)) << c.name << ": " << error.toStdString();
    }
}

TEST_F(DocumentFileTest, PagesOfUnknownOrRefusingPluginsKeepTheirArchiveWhenSavedAgain)
{
    RWDocumentPtr original = sampleDocument();
    // A page whose plug-in class this host does not know, and a shop page of a newer layout.
    auto foreign = std::make_shared<RWPage>("Gallery");
    // Stores the class name and the raw bytes without a live plug-in, the same state in which the
    // reader leaves a page it cannot bring to life.
    foreign->setStoredPluginArchive("GalleryPlugin", QByteArray("opaque bytes"));
    original->addPage(foreign);
    // The shop page is now outdated as well, and the single alert expected below shows that this
    // alone raises none.
    shop->panels()->dictionary("RW")->setValue(0, "exportVersion");
    // This archive is readable and holds its flag, panels and products, so the refusal comes from
    // the savingVersion of 5 and not from damage.
    KeyedArchiver newerCoder;
    auto newerPanels = Dictionary::create({{"RW", Dictionary::create({{"savingVersion", 5}})}});
    newerCoder.encodeBool(true, "isValidInstance");
    newerCoder.encodeObject(newerPanels, "panels");
    newerCoder.encodeObject(Array::create(), "products");
    const QByteArray newerArchive = newerCoder.finishEncoding();
    auto newer = std::make_shared<RWPage>("Newer shop");
    newer->setStoredPluginArchive("ZNTVantory", newerArchive);
    original->addPage(newer);

    auto alerts = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenterScope scope(alerts);
    QString error;
    const RWDocumentPtr reopened = RWDocumentFile::fromData(RWDocumentFile::archive(*original), &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    ASSERT_EQ(alerts->shownAlerts().size(), 1) << "the refusing plug-in told the user";
    ASSERT_EQ(reopened->pages().size(), 4);
    EXPECT_FALSE(reopened->pages().at(2)->plugin());
    EXPECT_EQ(reopened->pages().at(2)->storedPluginArchive(), QByteArray("opaque bytes"));
    EXPECT_FALSE(reopened->pages().at(3)->plugin());
    EXPECT_EQ(reopened->pages().at(3)->storedPluginArchive(), newerArchive);

    // This second round trip starts from the reopened document, whose last two pages have no
    // plug-in to archive, so the stored bytes themselves must be written out again.
    const RWDocumentPtr again = RWDocumentFile::fromData(RWDocumentFile::archive(*reopened), &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pages().at(2)->storedPluginClass(), "GalleryPlugin");
    EXPECT_EQ(again->pages().at(3)->storedPluginArchive(), newerArchive);
}

TEST_F(DocumentFileTest, SaveIntoAMissingFolderFailsAndKeepsTheDocumentChanged)
{
    RWDocumentPtr document = sampleDocument();
    document->pluginChanged(document->pages().at(1));
    // A plain file takes the place of the folder, so no path below it can be opened or created,
    // whatever rights the test runs with.
    writeAll(dir.filePath("plain-file"), "x");
    QString error;
    EXPECT_FALSE(RWDocumentFile::write(*document, dir.filePath("plain-file/site.vsite"), &error));
    EXPECT_TRUE(error.contains("cannot be written")) << error.toStdString();
    // Only a finished save may clear the edited mark and set the path; after this failure the
    // user's changes still count as unsaved.
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->filePath().isEmpty());
}

// Runs in a child process: adds a big resource, limits the file size below it and saves.
[[noreturn]] void saveBeyondTheSizeLimit(RWDocument &document, const QString &path, const QByteArray &before)
{
    // If the first save took 5000 bytes, the resource has 205000 and the limit below is 6000, so
    // the new archive cannot fit while the old file does.
    document.resources()->addChild(
        std::make_shared<RWSiteResource>("big.bin", QByteArray(before.size() + 200000, 'x')));
    // By default this signal ends the process at the limit. Ignored, it lets the write fail with
    // an error that RWDocumentFile can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t size = rlim_t(before.size() + 1000);
    // Soft and hard limit are both lowered, and an ordinary process cannot raise the hard one
    // again, which is why this runs in a child process.
    rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
    QString error;
    const bool saved = RWDocumentFile::write(document, path, &error);
    const bool intact = readAll(path) == before;
    // The exit code carries the verdict to the parent: 0 only if the save failed, the file is as
    // before and an error text was given.
    std::exit(!saved && intact && !error.isEmpty() ? 0 : 1);
}

// A save that runs out of room (here: a file size limit) leaves the previous file whole.
TEST_F(DocumentFileTest, FailedSaveLeavesThePreviousFileUntouched)
{
    const QString path = dir.filePath("site.vsite");
    RWDocumentPtr document = sampleDocument();
    ASSERT_TRUE(RWDocumentFile::write(*document, path, nullptr));
    const QByteArray before = readAll(path);
    // In this style the child starts the test program afresh and runs this test up to the
    // EXPECT_EXIT statement instead of continuing a bare fork, which suits a program that may have
    // threads. The path and the bytes in before are therefore the child's own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(saveBeyondTheSizeLimit(*document, path, before), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"site.vsite"}))
        << "no temporary file left";
}

} // namespace
