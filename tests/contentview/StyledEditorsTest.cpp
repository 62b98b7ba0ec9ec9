// The three styled-text editors of the shop page's editor: what the author formats in them
// survives saving and reopening and is what the published page and products.json carry.

#include "ContentViewFixture.h"

#include "Source/ZNTVantorySettings.h"

#include "Host/RWDocumentFile.h"
#include "Host/SiteExporter.h"
#include "Host/Views/RWStyledTextView.h"
#include "Platform/Widgets/PopUpButton.h"
#include "Platform/Widgets/TabView.h"
#include "tests/common/TestSupport.h"

#include "ui_ZNTVantoryContentView.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace ContentViewFixture;

namespace {

// Key clicks, focus and pasting act on live widgets, so the editor view is shown for each test,
// beside an About page to link to and one selected product to describe.
class StyledEditors : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The root is static and outlives the test. It is set before the shop is opened and
        // cleared again in TearDown, because m_temp deletes its folder when the fixture is
        // destroyed.
        RWAbstractPlugin::setTempFilesRoot(m_temp.filePath("tmp"));
        // The link panel is searched for exactly this title, so another page called "About" would
        // break typeFormattedText.
        m_about = addPage("About", nullptr);
        editor = openShop();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // editor without checking it.
        ASSERT_TRUE(editor && editor->isEditorLoaded());
        editor->addProduct();
        // Index 0 is also what product() reads, so the text typed into the description editor and
        // the text checked belong to the same product.
        editor->productController()->setSelectionIndex(0);
        m_view = editor->view();
        m_view->resize(1100, 760);
        m_view->show();
    }
    void TearDown() override
    {
        RWAbstractPlugin::setTempFilesRoot({});
        Fixture::TearDown();
    }

    Ui::ZNTVantoryContentView &ui() { return *editor->ui(); }
    ZNTVantoryProductPtr product() const { return plugin->products()->at(0).toObject<ZNTVantoryProduct>(); }
    DictionaryPtr rw() const { return plugin->panels()->dictionary(ZNTVantorySettings::RW); }

    void choose(PopUpButton *choice, const QString &type)
    {
        choice->setCurrentIndex(choice->indexOfObject(type));
    }

    // Types a line with a bold and an italic word, a link to the About page chosen in the
    // link panel, and pastes a picture, all through the editor's own controls.
    void typeFormattedText(RWStyledTextView *view, const QString &words)
    {
        RWStyledTextEditor *text = view->textView();
        text->setFocus();
        QTest::keyClicks(text, words + " ");
        // With nothing selected, the action switches the format for what is typed next, and the
        // second trigger ends it. The spaces are typed outside the switches, so that only the word
        // itself lies in the tags.
        view->boldAction()->trigger();
        QTest::keyClicks(text, "bold");
        view->boldAction()->trigger();
        QTest::keyClicks(text, " and ");
        view->italicAction()->trigger();
        QTest::keyClicks(text, "italic");
        view->italicAction()->trigger();
        QTest::keyClicks(text, ", see about");
        QTextCursor cursor = text->textCursor();
        // Five characters is the length of "about". Keeping the anchor selects the word, which
        // then becomes the text of the link.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 5);
        text->setTextCursor(cursor);
        // The trigger returns with the panel still open, so the test can pick a row and press OK
        // itself.
        view->linkAction()->trigger();
        RWLinkPanel *panel = view->linkPanel();
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its later
        // checks.
        ASSERT_TRUE(panel);
        const QList<QTreeWidgetItem *> rows =
            panel->targets()->findItems("About", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1);
        panel->targets()->setCurrentItem(rows.first());
        QTest::mouseClick(panel->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        // Moving without KeepAnchor drops the selection; otherwise the next key would replace the
        // linked word. The published pattern expects the period after the closing link tag, so the
        // link must not run on into it.
        cursor.movePosition(QTextCursor::End);
        text->setTextCursor(cursor);
        QTest::keyClicks(text, ". ");
        // The size is checked again on the published file. Its unequal sides would also show up a
        // swap of width and height.
        QImage picture(48, 24, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        QApplication::clipboard()->setImage(picture);
        text->paste();
    }

    void savePicture(QWidget *widget, const QString &name)
    {
        // The picture is for looking at only. Nothing compares it, and the test fails just when it
        // cannot be written.
        QImage shot(widget->size(), QImage::Format_RGB32);
        widget->render(&shot);
        ASSERT_TRUE(shot.save(TestSupport::outputDirectory() + "/" + name));
    }

    QString readFile(const QString &path)
    {
        // A file that cannot be opened reads as empty text, so a check that something is missing
        // from a page needs one beside it that something is there.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The picture a published text refers to, relative to the shop page; empty when none.
    static QString pictureAddress(const QString &html)
    {
        return QRegularExpression("<img src=\"([^\"]+)\"").match(html).captured(1);
    }

    // Holds the temporary files, the saved document and the exported site, and removes them all
    // with the fixture.
    QTemporaryDir m_temp;
    RWPagePtr m_about;
    std::shared_ptr<ZNTVantoryContentViewController> editor;
    // Does not own the view; it turns null when the view is destroyed.
    QPointer<QWidget> m_view;
};

TEST_F(StyledEditors, FormattedTextSurvivesSavingAndIsPublishedAsItIsShown)
{
    const struct {
        const char *name;
        PopUpButton *choice;
        TabView *tabs;
        RWStyledTextView *view;
        const char *picture;
    } editors[] = {
        {"header", ui().headerEditorTypePopUp, ui().headerEditorTabView, ui().headerStyledTextView,
         "styled-editor-header.png"},
        {"footer", ui().footerEditorTypePopUp, ui().footerEditorTabView, ui().footerStyledTextView,
         "styled-editor-footer.png"},
        {"long description", ui().longDescriptionEditorTypePopUp, ui().longDescriptionTabView,
         ui().longDescriptionStyledTextView, "styled-editor-long-description.png"},
    };
    for (const auto &e : editors) {
        SCOPED_TRACE(e.name);
        // The description editor sits in a tab within the products tab, so both must be chosen
        // before its view is on show and can take the focus.
        editor->selectTab(e.view == ui().longDescriptionStyledTextView ? "products" : "headerFooter");
        if (e.view == ui().longDescriptionStyledTextView)
            ui().productDetailTabView->setCurrentWidget(ui().productDescriptionTab);
        // The styled view stays disabled until its type is chosen, so the next lines show that the
        // choice itself enables it.
        EXPECT_FALSE(e.view->isEnabled());
        choose(e.choice, "StyledText");
        EXPECT_TRUE(e.view->isEnabled());
        EXPECT_EQ(e.tabs->selectedIdentifier(), "StyledText");
        // Counted after the type was chosen, so a change reported by that choice cannot stand in
        // for one made by typing.
        const int before = changes();
        typeFormattedText(e.view, QString("The %1 with").arg(e.name));
        EXPECT_GT(changes(), before) << "each edit marks the page changed";
        savePicture(e.tabs, e.picture);
    }
    // These are read from the plug-in's settings and the product, not from the views, so they show
    // that typing reached the stored values without a separate save.
    const StyledText header = rw()->value(ZNTVantorySettings::HeaderStyledText).toStyledText();
    const StyledText footer = rw()->value(ZNTVantorySettings::FooterStyledText).toStyledText();
    const StyledText longDescription = product()->longDescriptionStyledText();
    EXPECT_EQ(header, ui().headerStyledTextView->textView()->attributedString());
    EXPECT_TRUE(longDescription.plainText().startsWith("The long description with bold and italic"));

    // Saved and reopened, the texts are the same.
    const QString file = m_temp.filePath("site.vsite");
    QString error;
    ASSERT_TRUE(RWDocumentFile::write(*document, file, &error)) << error.toStdString();
    const RWDocumentPtr reopened = RWDocumentFile::read(file, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    ZNTVantoryPtr shop;
    for (const RWPagePtr &page : reopened->pages()) {
        // Finds the shop by the type of its plug-in. A page with another plug-in or none casts to
        // null and is passed over.
        if (auto candidate = std::dynamic_pointer_cast<ZNTVantory>(page->plugin()))
            shop = candidate;
    }
    ASSERT_TRUE(shop);
    const DictionaryPtr reopenedRW = shop->panels()->dictionary(ZNTVantorySettings::RW);
    EXPECT_EQ(reopenedRW->value(ZNTVantorySettings::HeaderStyledText).toStyledText(), header);
    EXPECT_EQ(reopenedRW->value(ZNTVantorySettings::FooterStyledText).toStyledText(), footer);
    const auto reopenedProduct = shop->products()->at(0).toObject<ZNTVantoryProduct>();
    EXPECT_EQ(reopenedProduct->longDescriptionStyledText(), longDescription);
    // The chosen type is saved beside the text.
    EXPECT_EQ(reopenedProduct->longDescriptionEditorType(), "StyledText");

    // Published: the same formatting in the page's body and in products.json.
    const QString site = m_temp.filePath("site");
    // Exports the reopened document, not the one in the editor, so the checks below cover saving,
    // reading and publishing in one chain.
    const SiteExporter::Result result = SiteExporter(reopened).exportSite(site, "publish");
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    const QString page = readFile(site + "/shop/index.php");
    const QJsonArray products =
        QJsonDocument::fromJson(readFile(site + "/rw_common/plugins/vantorypro/data/products.json").toUtf8())
            .array();
    ASSERT_EQ(products.size(), 1);
    const QString longHTML = products.at(0)["description"]["long"].toString();
    const struct {
        // Header and footer are searched in the same page, so the opening words tell them apart:
        // "The header with" cannot match the footer's paragraph.
        const char *name;
        QString html;
    } published[] = {{"The header", page}, {"The footer", page}, {"The long description", longHTML}};
    for (const auto &p : published) {
        SCOPED_TRACE(p.name);
        // The link and picture addresses are relative to the shop page, even in the text from
        // products.json. The bracketed group captures the picture's address, and other attributes
        // of the image may follow it.
        const QRegularExpression formatted(
            QString("<p>%1 with <strong>bold</strong> and <em>italic</em>, see "
                    "<a href=\"../about/index.html\">about</a>. "
                    "<img src=\"(index_files/image-[0-9a-f]+\\.png)\"[^>]*></p>")
                .arg(p.name));
        const QRegularExpressionMatch match = formatted.match(p.html);
        ASSERT_TRUE(match.hasMatch()) << p.html.toStdString();
        // The address resolves from the shop page to a picture in the published folder.
        const QImage image(site + "/shop/" + match.captured(1));
        // A missing or unreadable file gives a null image of size 0 by 0, so this one check covers
        // presence, decoding and size.
        EXPECT_EQ(image.size(), QSize(48, 24));
    }
    // The link leads from the shop folder to this page, so it must have been exported too.
    EXPECT_TRUE(QFileInfo::exists(site + "/about/index.html"));
}

TEST_F(StyledEditors, SwitchingTheHeaderToStyledTextPublishesItsConversionAndBackLeavesIt)
{
    ui().headerMarkdownView->setPlainText("# From Markdown");
    // The Markdown is converted as soon as it is set, before any export. This must hold first, or
    // the later check that the heading is gone would prove nothing.
    ASSERT_TRUE(rw()->string(ZNTVantorySettings::HeaderHTML).contains("<h1>From Markdown</h1>"));
    choose(ui().headerEditorTypePopUp, "StyledText");
    RWStyledTextView *styled = ui().headerStyledTextView;
    styled->textView()->setFocus();
    // Bold is switched on before the first letter and never off, so the whole paragraph is one
    // strong run.
    styled->boldAction()->trigger();
    QTest::keyClicks(styled->textView(), "Styled");

    const QString site = m_temp.filePath("site");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);
    EXPECT_EQ(rw()->string(ZNTVantorySettings::HeaderHTML).trimmed(), "<p><strong>Styled</strong></p>");
    EXPECT_TRUE(readFile(site + "/shop/index.php").contains("<p><strong>Styled</strong></p>"));

    // Back to Markdown: the last conversion stays until the Markdown is edited.
    choose(ui().headerEditorTypePopUp, "Markdown");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);
    EXPECT_TRUE(readFile(site + "/shop/index.php").contains("<p><strong>Styled</strong></p>"));
    EXPECT_FALSE(readFile(site + "/shop/index.php").contains("From Markdown"));
    // setPlainText leaves the cursor at the start. Typing there would put the words before the "#"
    // and no heading would result; at the end the source becomes "# From Markdown again".
    ui().headerMarkdownView->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui().headerMarkdownView, " again");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);
    EXPECT_TRUE(readFile(site + "/shop/index.php").contains("<h1>From Markdown again</h1>"));
}

TEST_F(StyledEditors, ALocalFileThatIsNoPictureIsNeverPublished)
{
    // The name ends in .png but the content is plain text, so the extension alone must not get the
    // file published.
    const QString secret = m_temp.filePath("private.png");
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("db_password=hunter2\n");
    file.close();
    choose(ui().footerEditorTypePopUp, "StyledText");
    // Refers to the file once as a file URL and once as a bare path, since either form can stand
    // in an image's source. Both are filled in by one arg call, so a percent sign in the first
    // path is not taken for a placeholder.
    rw()->setValue(StyledText::fromHtml(QString("<p>Terms <img src=\"%1\"> <img src=\"%2\"></p>")
                                            .arg(QUrl::fromLocalFile(secret).toString(), secret)),
                   ZNTVantorySettings::FooterStyledText);
    // The text was set in the settings, not typed, so this also shows that the view follows the
    // stored value.
    EXPECT_EQ(ui().footerStyledTextView->textView()->toPlainText().left(5), "Terms");

    const QString site = m_temp.filePath("site");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);
    // Shows that the footer itself was published; without it, the search below would also pass on
    // a site that has no footer.
    EXPECT_TRUE(readFile(site + "/shop/index.php").contains("<p>Terms "));
    // Searches the content of each exported file instead of looking for its name, because a copy
    // could be published under another name.
    QDirIterator files(site, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(readFile(path).contains("hunter2")) << path.toStdString();
    }
}

} // namespace
