#include "PickerFixture.h"

#include "Source/Editor/ZNTVantoryLinkPicker.h"

#include "Platform/Log.h"

#include <QCoreApplication>
#include <QLineEdit>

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
