// The host's styled-text editor: formatting made through its tool bar, links through the
// link panel, pictures pasted and dropped, the "attributedString" binding, and that what the
// author sees is what the host's HTML exporter publishes.

#include "TestSupport.h"

#include "Host/RMHTML.h"
#include "Host/RWDocument.h"
#include "Host/RWPage.h"
#include "Host/Views/RWStyledTextView.h"
#include "Platform/Dictionary.h"
#include "Platform/Widgets/Binding.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A plug-in that records which views asked it to serve them.
class RecordingPlugin final : public RWAbstractPlugin {
public:
    QString className() const override { return QStringLiteral("RecordingPlugin"); }
    // Notes the asker and offers itself as the plug-in. shared_from_this() needs an owner, so the
    // tests create this class with std::make_shared.
    std::shared_ptr<RWAbstractPlugin> pluginForStyledTextView(QObject *view) override
    {
        askedBy.append(view);
        return std::static_pointer_cast<RWAbstractPlugin>(shared_from_this());
    }
    void broadcastPluginChanged() override { ++changes; }
    // One entry per call, repeats included, so a test can compare the calls made by one view with
    // the calls made in total.
    QList<QObject *> askedBy;
    int changes = 0;
};

class StyledTextView : public ::testing::Test {
public:
    // The view is shown and given the focus before a test sends keys or paints. Sheets go to the
    // scripted presenter, which records them for the tests to count.
    void SetUp() override
    {
        SheetPresenter::setDefaultPresenter(&sheets);
        view.resize(520, 260);
        view.show();
        view.textView()->setFocus();
    }
    // The presenter is a member of this fixture, so the global pointer to it must be cleared
    // before the fixture is destroyed.
    void TearDown() override { SheetPresenter::setDefaultPresenter(nullptr); }

    // Sends real key presses, so the text passes through the editor's own key handling and takes
    // the current typing format. "one\ntwo" becomes the keys of "one", Return, and the keys of
    // "two"; a trailing newline would end in a Return with nothing after it.
    void type(const QString &text)
    {
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(view.textView(), Qt::Key_Return);
            QTest::keyClicks(view.textView(), lines.at(i));
        }
    }
    // Selects the last `count` characters before the cursor.
    void selectBack(int count)
    {
        // textCursor() returns a copy, so the moved cursor has to be set again to take effect.
        // KeepAnchor leaves the anchor where typing stopped: after "an italic word", a count of 4
        // selects "word" and the cursor stands before the "w".
        QTextCursor cursor = view.textView()->textCursor();
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, count);
        view.textView()->setTextCursor(cursor);
    }
    void endSelection()
    {
        QTextCursor cursor = view.textView()->textCursor();
        // Moving without KeepAnchor drops the selection, and the cursor lands behind the last
        // character of the document.
        cursor.movePosition(QTextCursor::End);
        view.textView()->setTextCursor(cursor);
    }
    // A file of these bytes in the folder; its path.
    static QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        // A failed write is recorded as a test failure, but the path is returned all the same. The
        // file object closes at the end of the function, so the bytes are on disk before a caller
        // uses the path.
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }
    // The text as the host's exporter publishes it for `page`, pictures into `folder`.
    QString published(const RWPagePtr &page = nullptr)
    {
        // Exporting has a side effect: pictures in the text are written to the folder. A null page
        // is enough for texts without links between pages; links to a page need the page they are
        // published from. A failed export yields "(no export)", which then shows up in the
        // comparison instead of ending the test run.
        const auto exporter = RMHTML::HTMLExporterWithParameterDictionary(
            Dictionary::create({{"filesfoldername", "index_files"}}));
        return exporter
            ->exportAttributedString(view.textView()->attributedString(), folder.path(), folder.path(),
                                     QString(), QStringLiteral("%content%"), QStringLiteral("content"), page)
            .value_or(QStringLiteral("(no export)"));
    }

    // Members are destroyed in reverse order, so the view goes first, while the folder and the
    // presenter still exist.
    ScriptedSheetPresenter sheets;
    QTemporaryDir folder;
    RWStyledTextView view;
};

TEST_F(StyledTextView, ToolBarFormattingIsPublishedAsCleanHtml)
{
    // Each case edits an empty editor and names the exact HTML expected. Together they cover
    // formats set before typing, formats put on a selection, and formats of a whole paragraph.
    const struct {
        const char *name;
        std::function<void(StyledTextView &)> edit;
        const char *expected;
    } cases[] = {
        {"bold typed after the button",
         [](StyledTextView &t) {
             // Nothing is selected when bold is pressed, so the press changes the format of what
             // is typed next and leaves "Plain " alone.
             t.type("Plain ");
             t.view.boldAction()->trigger();
             t.type("Bold");
         },
         "<p>Plain <strong>Bold</strong></p>"},
        {"italic on a selection",
         [](StyledTextView &t) {
             t.type("an italic word");
             t.selectBack(4);
             t.view.italicAction()->trigger();
         },
         "<p>an italic <em>word</em></p>"},
        {"underline",
         [](StyledTextView &t) {
             t.view.underlineAction()->trigger();
             t.type("Under");
         },
         "<p><u>Under</u></p>"},
        {"text colour from the colour panel",
         [](StyledTextView &t) {
             t.type("Red alert");
             // Selects "alert", five characters. The red of 200 is c8 in hexadecimal, hence
             // #c80000 in the published style.
             t.selectBack(5);
             t.view.showColorPanel();
             // An ASSERT returns from the lambda alone, so the lines below don't use a missing
             // panel, but the loop still compares the published text afterwards.
             ASSERT_TRUE(t.view.colorPanel());
             t.view.colorPanel()->setCurrentColor(QColor(200, 0, 0));
             t.view.colorPanel()->accept();
         },
         "<p>Red <span style=\"color: #c80000\">alert</span></p>"},
        {"bulleted list",
         [](StyledTextView &t) {
             // The list starts on an empty paragraph and Return carries it on, so two typed lines
             // give two items. The numbered case goes the other way round and turns a paragraph
             // already typed into an item.
             t.view.bulletListAction()->trigger();
             t.type("one\ntwo");
         },
         "<ul><li>one</li><li>two</li></ul>"},
        {"numbered list",
         [](StyledTextView &t) {
             t.type("first");
             t.view.numberedListAction()->trigger();
         },
         "<ol><li>first</li></ol>"},
        {"a list toggled off again",
         [](StyledTextView &t) {
             t.type("item");
             t.view.bulletListAction()->trigger();
             t.view.bulletListAction()->trigger();
         },
         "<p>item</p>"},
        {"heading from the heading box",
         [](StyledTextView &t) {
             t.type("Title");
             QComboBox *box = t.view.headingBox();
             // setCurrentIndex() does not emit activated(), the signal QComboBox keeps for a
             // choice made by the user, so the test emits it. Index 2 gives h2: the box index is
             // the heading level.
             box->setCurrentIndex(2);
             emit box->activated(2);
         },
         "<h2>Title</h2>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view.textView()->clear();
        // QTextEdit::clear() leaves the typing format alone when the cursor is already at the
        // start of the document. Without this reset, bold or underline from one case could leak
        // into the next.
        view.textView()->setCurrentCharFormat(QTextCharFormat());
        c.edit(*this);
        // Whitespace around the export is ignored; whitespace inside it is compared.
        EXPECT_EQ(published().trimmed(), QString::fromUtf8(c.expected));
    }
}

TEST_F(StyledTextView, ToolBarShowsTheFormatAtTheCursor)
{
    view.boldAction()->trigger();
    type("Bold");
    view.boldAction()->trigger();
    type(" plain");
    EXPECT_FALSE(view.boldAction()->isChecked());
    QTextCursor cursor = view.textView()->textCursor();
    // Position 2 lies inside "Bold", so the button has to light up again from the cursor move
    // alone, with no press in between.
    cursor.setPosition(2);
    view.textView()->setTextCursor(cursor);
    EXPECT_TRUE(view.boldAction()->isChecked());
    view.setHeadingLevel(1);
    EXPECT_EQ(view.headingBox()->currentIndex(), 1);
}

TEST_F(StyledTextView, LinkPanelServesThePluginTheDelegateNamesAndLinksTheSelection)
{
    // Two pages with folders of their own make the published address checkable: from "shop" to
    // "about" it is "../about/index.html".
    auto document = std::make_shared<RWDocument>();
    auto shop = std::make_shared<RWPage>("Shop");
    shop->setFolder("shop");
    auto about = std::make_shared<RWPage>("About");
    about->setFolder("about");
    document->addPage(shop);
    document->addPage(about);
    auto plugin = std::make_shared<RecordingPlugin>();
    shop->setPlugin(plugin);
    view.setDelegate(plugin);

    type("Read about us");
    // "about us" is eight characters long; "Read " stays outside the link.
    selectBack(8);
    view.linkAction()->trigger();
    ASSERT_TRUE(view.linkPanel());
    // Asked at each edit and for the panel, always by this view.
    EXPECT_EQ(plugin->askedBy.count(&view), plugin->askedBy.size());
    EXPECT_GT(plugin->askedBy.size(), 1);
    EXPECT_EQ(view.linkPanel()->plugin(), plugin);
    ASSERT_EQ(sheets.begun().size(), 1);
    // The site's page, chosen in the panel.
    const QList<QTreeWidgetItem *> rows =
        view.linkPanel()->targets()->findItems("About", Qt::MatchExactly | Qt::MatchRecursive);
    // Exactly one row may match, as the next line takes the first one.
    ASSERT_EQ(rows.size(), 1);
    rows.first()->setSelected(true);
    // The panel has the focus meanwhile; the selection may go.
    endSelection();
    // The selection in the editor is gone by now, so OK has to link the words that were selected
    // when the panel opened.
    QTest::mouseClick(view.linkPanel()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_EQ(published(shop).trimmed(), "<p>Read <a href=\"../about/index.html\">about us</a></p>");

    // Typing on after the link is not part of it.
    endSelection();
    type(".");
    EXPECT_EQ(published(shop).trimmed(), "<p>Read <a href=\"../about/index.html\">about us</a>.</p>");

    // Without a selection the address itself is inserted as the link.
    type(" ");
    // The ampersand in the address must come out as &amp; both in the href and in the visible
    // text.
    view.applyLink(RWLink("https://example.com/?a=1&b=2", false));
    EXPECT_TRUE(published(shop).contains(
        "<a href=\"https://example.com/?a=1&amp;b=2\">https://example.com/?a=1&amp;b=2</a></p>"))
        << published(shop).toStdString();

    // A page that is gone leaves the words without an address.
    const RWPagePtr gone = std::make_shared<RWPage>("Gone");
    // The page just made was never added to the document, so its identifier can't be resolved
    // there. The words must survive as an anchor without an href.
    view.textView()->clear();
    type("old page");
    selectBack(4);
    view.applyLink(RWLink("rw://page." + gone->uniqueID(), false));
    EXPECT_EQ(published(shop).trimmed(), "<p>old <a>page</a></p>");
}

TEST_F(StyledTextView, AnEmptyAddressRemovesTheLinkButKeepsTheFormat)
{
    view.boldAction()->trigger();
    type("bold link");
    // Selects the whole text: "bold link" has nine characters.
    selectBack(9);
    view.applyLink(RWLink("https://example.com/", false));
    ASSERT_TRUE(published().contains("<a href=\"https://example.com/\">")) << published().toStdString();

    // The cursor inside the link stands for all of it.
    QTextCursor cursor = view.textView()->textCursor();
    // Position 3 is inside "bold" and nothing is selected. Removing the link here must clear the
    // whole linked stretch, not split it at the cursor, and must leave the bold format in place.
    cursor.setPosition(3);
    view.textView()->setTextCursor(cursor);
    view.applyLink(RWLink(QString(), false));
    EXPECT_EQ(published().trimmed(), "<p><strong>bold link</strong></p>");
}

TEST_F(StyledTextView, PastedAndDroppedPicturesLiveInTheTextAndOtherFilesStayOut)
{
    QTemporaryDir files;
    const QString photo = files.filePath("photo.jpg");
    QImage(20, 10, QImage::Format_RGB32).save(photo, "JPEG");
    // The name ends in .png but the bytes are plain text, so a check of the file name alone would
    // let it in.
    const QString notes = writtenFile(files, "notes.png", "not a picture at all\n");

    // A picture on the clipboard.
    QImage copied(6, 4, QImage::Format_RGB32);
    copied.fill(Qt::blue);
    QApplication::clipboard()->setImage(copied);
    view.textView()->paste();
    // An image on the clipboard has no file format of its own; the editor embeds it as PNG.
    EXPECT_TRUE(view.textView()->attributedString().html().contains("data:image/png;base64,"));

    // Files dropped from the desktop: the picture goes in, the other file does not.
    auto *dropped = new QMimeData;
    // The unwanted file comes first, so refusing it must not keep the picture behind it from being
    // taken.
    dropped->setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(photo)});
    QWidget *target = view.textView()->viewport();
    const QPoint at = target->rect().center();
    // A drop is preceded by an enter event, which the editor must accept. Both go to the viewport,
    // the widget that receives drag and drop for a scroll area.
    QDragEnterEvent enter(at, Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // A drop event does not own its data, so the test deletes it once both events are handled. The
    // clipboard is different: it takes ownership of what setMimeData() is given.
    delete dropped;

    const QString html = view.textView()->attributedString().html();
    EXPECT_TRUE(html.contains("data:image/jpeg;base64,")) << html.toStdString();
    EXPECT_FALSE(html.contains(notes)) << html.toStdString();
    EXPECT_FALSE(html.contains(photo)) << "the picture no longer depends on its file";

    // Exported once here, as the files this writes to the folder are counted below.
    const QString page = published();
    EXPECT_EQ(page.count("<img src=\"index_files/image-"), 2) << page.toStdString();
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_EQ(written.size(), 2) << written.join(' ').toStdString();
    // The dropped JPEG stays a JPEG on disk, while the pasted picture takes the other of the two
    // files.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.jpg"}, QDir::Files).size(), 1);
}

TEST_F(StyledTextView, PastedTextShowsItsPicturesAndReadsNoOtherFile)
{
    QTemporaryDir files;
    const QString photo = files.filePath("photo.png");
    QImage(7, 5, QImage::Format_RGB32).save(photo, "PNG");
    const QString notes = writtenFile(files, "notes.png", "private notes\n");

    auto *fragment = new QMimeData;
    // One picture is named by a file URL and the other by a bare path, so both ways of pointing at
    // a local file are tried.
    fragment->setHtml(QString("<p>Here <img src=\"%1\"> and <img src=\"%2\"></p>")
                          .arg(QUrl::fromLocalFile(photo).toString(), notes));
    QApplication::clipboard()->setMimeData(fragment);
    view.textView()->paste();
    // Painting makes the document ask for its pictures before the test looks them up.
    view.textView()->viewport()->repaint();

    QTextDocument *document = view.textView()->document();
    const QVariant shown = document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(photo));
    EXPECT_EQ(shown.value<QImage>().size(), QSize(7, 5));
    const QVariant other = document->resource(QTextDocument::ImageResource, QUrl(notes));
    // A null image is still an answer. An invalid variant would count as no answer and let the
    // document go on to look for the resource itself.
    EXPECT_EQ(other.typeId(), QMetaType::QImage) << "not the file's bytes";
    EXPECT_TRUE(other.value<QImage>().isNull());
    // A device is never read: the editor answers for it, so the document does not read it itself.
    const QVariant device =
        view.textView()->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile("/dev/zero"));
    EXPECT_EQ(device.typeId(), QMetaType::QImage);
    EXPECT_TRUE(device.value<QImage>().isNull());
}

TEST_F(StyledTextView, AttributedStringBindsBothWays)
{
    auto model = Dictionary::create({{"text", StyledText::fromHtml("<p>From <b>the</b> model</p>")}});
    // Forms bind the editor itself.
    ASSERT_TRUE(Binding::bind(&view, "attributedString", model, "text"));
    EXPECT_EQ(view.textView()->toPlainText(), "From the model");

    endSelection();
    // Pressing italic at the end sets the format for " typed", so the stored text has to carry
    // formatting as well as words.
    view.italicAction()->trigger();
    type(" typed");
    const StyledText stored = model->value("text").toStyledText();
    EXPECT_EQ(stored, view.textView()->attributedString());
    EXPECT_EQ(stored.plainText(), "From the model typed");

    model->setValue(StyledText::fromHtml("<p>Replaced</p>"), "text");
    EXPECT_EQ(view.textView()->toPlainText(), "Replaced");
    // A text stored where styled text belongs shows as plain text.
    model->setValue("plain words", "text");
    EXPECT_EQ(view.textView()->toPlainText(), "plain words");
}

TEST_F(StyledTextView, EditsMarkTheDelegatesPageChangedButTextsFromTheModelDoNot)
{
    auto plugin = std::make_shared<RecordingPlugin>();
    view.setDelegate(plugin);
    auto model = Dictionary::create({{"text", StyledText::fromHtml("<p>Stored</p>")}});
    // Bound to the inner editor here, where the binding test above binds the outer view; both take
    // "attributedString".
    Binding::bind(view.textView(), "attributedString", model, "text");
    model->setValue(StyledText::fromHtml("<p>Stored again</p>"), "text");
    // Neither the text loaded by the binding nor the one set afterwards may count as an edit, or
    // merely opening a page would mark it changed.
    EXPECT_EQ(plugin->changes, 0);
    type("x");
    EXPECT_EQ(plugin->changes, 1);
    // With nothing selected this press changes no text, just the format for typing, and is not
    // counted. The press after selectBack(1) does change the "x", which takes the count from 1 to
    // 2.
    view.boldAction()->trigger();
    selectBack(1);
    view.boldAction()->trigger();
    EXPECT_EQ(plugin->changes, 2);

    // Without a delegate nothing is told.
    view.setDelegate({});
    plugin.reset();
    type("y");
}

TEST_F(StyledTextView, DisabledViewTakesNoEdits)
{
    view.setEnabled(false);
    type("ignored");
    EXPECT_TRUE(view.textView()->toPlainText().isEmpty());
    // Either one being disabled is enough to make the button unusable, so the check fails just
    // when both are enabled.
    EXPECT_FALSE(view.boldAction()->isEnabled() && view.toolBar()->isEnabled());
}

} // namespace
