#include "PickerFixture.h"

#include "Source/Editor/ZNTVantoryLinkPicker.h"

#include "Platform/Log.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

class LinkPicker : public PickerFixture {
public:
    void SetUp() override
    {
        PickerFixture::SetUp();
        picker = ZNTVantoryLinkPicker::create(plugin, context);
    }

    // Opens the panel, types the address and ends the panel with the code.
    void choose(const QString &address, int returnCode)
    {
        picker->showLinkPanel();
        RWLinkPanel *panel = picker->linkPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(sheets.isOpen(panel));
        panel->addressField()->setText(address);
        panel->endSheet(returnCode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(picker->linkPanel()) << "the ended panel deletes itself";
    }

    std::shared_ptr<ZNTVantoryLinkPicker> picker;
};

} // namespace

TEST_F(LinkPicker, ThePanelOpensForTheProductsPageAddress)
{
    context->product->setPageURL(QStringLiteral("https://shop.example/old"));
    picker->showLinkPanel();
    RWLinkPanel *panel = picker->linkPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->addressField()->text(), "https://shop.example/old");
    EXPECT_EQ(panel->plugin(), plugin);
    EXPECT_FALSE(panel->chosenLink().isInternal());
    panel->endSheet(0);
}

TEST_F(LinkPicker, TheExportedAddressBecomesThePageURL)
{
    struct Case {
        const char *typed;
        const char *pageURL;
    } const cases[] = {
        {"https://shop.example/p/1", "https://shop.example/p/1"},
        // The exporter escapes the attribute; the address is what it stands for.
        {"https://shop.example/p?a=1&b=\"2\"", "https://shop.example/p?a=1&b=\"2\""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        context->product->setPageURL(QStringLiteral("https://shop.example/before"));
        document->clearChanges();
        choose(QString::fromUtf8(c.typed), 1);
        EXPECT_EQ(context->product->pageURL(), QString::fromUtf8(c.pageURL));
        EXPECT_FALSE(context->product->pageURL().isNull());
        EXPECT_TRUE(page->isChanged());
    }
}

TEST_F(LinkPicker, ACancelledPanelOrAFailedExportKeepsTheAddress)
{
    context->product->setPageURL(QStringLiteral("https://shop.example/kept"));
    choose(QStringLiteral("https://shop.example/other"), 0);
    EXPECT_EQ(context->product->pageURL(), "https://shop.example/kept");

    // The temporary folder cannot be made: a file stands where it would go.
    const QString folder = plugin->tempFilesDirectory(QStringLiteral("vantorypro"));
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Log::startCapture();
    choose(QStringLiteral("https://shop.example/other"), 1);
    const QStringList lines = Log::capturedLines();
    Log::stopCapture();
    EXPECT_EQ(context->product->pageURL(), "https://shop.example/kept");
    EXPECT_EQ(lines.size(), 1);
    EXPECT_FALSE(page->isChanged());
}

TEST(LinkPickerHTML, TakesTheTextBetweenTheFirstTwoQuotes)
{
    EXPECT_EQ(ZNTVantoryLinkPicker::addressFromExportedHTML("<p><a href=\"../a.html\">x</a></p>"),
              "../a.html");
    EXPECT_EQ(ZNTVantoryLinkPicker::addressFromExportedHTML("<p>no quote</p>"), "");
    EXPECT_FALSE(ZNTVantoryLinkPicker::addressFromExportedHTML("<p>no quote</p>").isNull());
    EXPECT_EQ(ZNTVantoryLinkPicker::addressFromExportedHTML("a=\"x&amp;y&#38;z&#x3c;\""), "x&y&z<");
}

TEST_F(LinkPicker, NothingHappensWithoutASelectedProduct)
{
    context->product = nullptr;
    picker->showLinkPanel();
    EXPECT_FALSE(picker->linkPanel());
    EXPECT_TRUE(sheets.begun().isEmpty());
}

// The panel lists the site's pages and resources; choosing one stores the address the shop
// page links to it by, and reopening the panel for that address selects it again.
TEST_F(LinkPicker, APageOrResourceChosenInThePanelBecomesThePageURL)
{
    addResources();
    auto about = std::make_shared<RWPage>(QStringLiteral("About us"));
    about->setFolder(QStringLiteral("about"));
    document->addPage(about);
    auto home = std::make_shared<RWPage>(QStringLiteral("Home"));
    document->addPage(home);

    struct Case {
        QString title;
        QString pageURL;
    } const cases[] = {
        {"About us", "../about/index.html"},
        {"Home", "../index.html"},
        {"b.png", "../resources/images/b.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        document->clearChanges();
        picker->showLinkPanel();
        RWLinkPanel *panel = picker->linkPanel();
        ASSERT_TRUE(panel);
        const QList<QTreeWidgetItem *> found =
            panel->targets()->findItems(c.title, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        panel->targets()->setCurrentItem(found.first());
        EXPECT_EQ(panel->addressField()->text(), c.pageURL);
        EXPECT_TRUE(panel->chosenLink().isInternal());
        panel->endSheet(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(context->product->pageURL(), c.pageURL);
        EXPECT_TRUE(page->isChanged());

        picker->showLinkPanel();
        ASSERT_EQ(picker->linkPanel()->targets()->selectedItems().size(), 1);
        EXPECT_EQ(picker->linkPanel()->targets()->selectedItems().first()->text(0), c.title);
        picker->linkPanel()->endSheet(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Typing over a chosen page makes the link the typed address.
    picker->showLinkPanel();
    RWLinkPanel *panel = picker->linkPanel();
    QTest::keyClicks(panel->addressField(), QStringLiteral("x"));
    EXPECT_TRUE(panel->targets()->selectedItems().isEmpty());
    EXPECT_FALSE(panel->chosenLink().isInternal());
    panel->endSheet(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
