/*
 * Tests the window controller's log, its life as a sheet, and the widgets and bindings of a form.
 * Two small subclasses supply the windows: one has a log view only, the other builds the whole
 * test form. Log text travels from the calling thread through the main queue to the text view, so
 * the tests call processEvents before they read it. With caching on, lines are held back until
 * flushCache, which is itself queued. Sheets are tried both with a scripted presenter, which
 * records codes, and as a real modal window.
 */
#include "EditorTestSupport.h"
#include "LogRuns.h"
#include "TestSupport.h"

#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/NibLoading.h"
#include "Platform/Widgets/WebView.h"
#include "Source/Editor/ZNTVantoryTabViewItem.h"
#include "Source/Editor/ZNTVantoryWindowController.h"

#include "ui_EditorTestSheet.h"

#include <QMainWindow>
#include <QThread>

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace {

// A sheet whose window has a log view only, so log tests start no web engine.
class LogSheet final : public ZNTVantoryWindowController {
public:
    LogSheet()
        : ZNTVantoryWindowController(nullptr, "LogSheet")
    {}

protected:
    void loadWindow() override
    {
        auto *log = new StyledLogView(this);
        log->resize(360, 160);
        setOutputTextView(log);
    }
};

// The test form: the controller builds it as its window, outlets included.
class FormSheet final : public ZNTVantoryWindowController {
public:
    Ui::EditorTestSheet ui;
    FormSheet()
        : ZNTVantoryWindowController(nullptr, "EditorTestSheet")
    {}

protected:
    void loadWindow() override
    {
        // The order counts: setupUi creates the widgets, the setters then hand them over as
        // outlets, and awakeFromNib comes last so that it finds a complete form.
        ui.setupUi(this);
        setWebView(ui.webView);
        setOutputTextView(ui.outputTextView);
        NibLoading::awakeFromNib(this);
    }
};

QString plainLog(ZNTVantoryWindowController &sheet)
{
    return sheet.outputTextView()->toPlainText();
}

} // namespace

TEST(WindowController, LogLinesKeepTheirTextAndStyles)
{
    LogSheet sheet;
    sheet.window();
    sheet.log("plain\n", false, false);
    sheet.log("bold ", true, false);
    sheet.log("error ", false, true);
    sheet.log("both\n", true, true);
    EXPECT_TRUE(plainLog(sheet).isEmpty()) << "lines arrive through the main queue";
    TestSupport::processEvents();
    EXPECT_EQ(plainLog(sheet), "plain\nbold error both\n");

    EXPECT_EQ(LogRuns::runs(sheet.outputTextView()), (QList<LogRuns::StyledRun>{{"plain\n", false, false},
                                                                                {"bold ", true, false},
                                                                                {"error ", false, true},
                                                                                {"both\n", true, true}}));

    // Rendered, the error lines are red.
    sheet.outputTextView()->resize(360, 120);
    QImage image(sheet.outputTextView()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    sheet.outputTextView()->render(&image);
    ASSERT_TRUE(image.save(TestSupport::outputDirectory() + "/window-controller-log.png"));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison adds 1 or 0. Pure red (255, 0, 0) counts, white fails on green and
            // blue, and black fails on red; the wide limits allow for smoothed glyph edges.
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    EXPECT_GT(red, 20);
}

TEST(WindowController, CachedLinesFromABackgroundPassComeInOrder)
{
    LogSheet sheet;
    sheet.window();
    sheet.log("before\n", false, false);
    TestSupport::processEvents();

    // The import's pattern: caching on, lines on a background thread, flush, caching off,
    // then more lines from that thread.
    std::atomic<bool> done = false;
    QThread *worker = QThread::create([&] {
        sheet.setCached(true);
        for (int i = 0; i < 50; ++i)
            sheet.log(QStringLiteral("cached %1\n").arg(i), i % 10 == 0, false);
        sheet.flushCache();
        sheet.setCached(false);
        sheet.log("after 1\n", false, true);
        sheet.log("after 2\n", false, false);
        done = true;
    });
    worker->start();
    // This blocks the main thread, so whatever the worker logs can only pile up in the main queue
    // until processEvents. The order seen afterwards is thus the order of queueing, and the thread
    // has ended before it is deleted.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    ASSERT_TRUE(done);
    TestSupport::processEvents(5);

    QStringList expected{"before"};
    for (int i = 0; i < 50; ++i)
        expected << QStringLiteral("cached %1").arg(i);
    // The text ends with a newline, so split leaves an empty last piece: "a\nb\n" gives a, b and
    // an empty string.
    expected << "after 1"
             << "after 2"
             << "";
    EXPECT_EQ(plainLog(sheet).split('\n'), expected);
}

TEST(WindowController, NothingCachedShowsUntilTheFlushRuns)
{
    LogSheet sheet;
    sheet.window();
    sheet.setCached(true);
    sheet.log("one\n", false, false);
    sheet.log("two\n", true, false);
    // The queue is emptied here, so the empty view shows that the lines are in the cache and not
    // merely waiting for the main queue.
    TestSupport::processEvents();
    EXPECT_TRUE(plainLog(sheet).isEmpty());
    sheet.flushCache();
    EXPECT_TRUE(plainLog(sheet).isEmpty()) << "the flush runs on the main queue";
    TestSupport::processEvents();
    EXPECT_EQ(plainLog(sheet), "one\ntwo\n");

    // Lines cached after a flush wait for the next one; an empty flush adds nothing.
    sheet.log("three\n", false, false);
    // Switching caching off keeps the held line, which the first flush then delivers; the second
    // finds nothing and does not add it again.
    sheet.setCached(false);
    sheet.flushCache();
    sheet.flushCache();
    TestSupport::processEvents();
    EXPECT_EQ(plainLog(sheet), "one\ntwo\nthree\n");

    // Lines cached before the window is first asked for are kept for the flush.
    LogSheet unloaded;
    unloaded.setCached(true);
    unloaded.log("early\n", false, false);
    unloaded.window();
    unloaded.flushCache();
    unloaded.setCached(false);
    TestSupport::processEvents();
    EXPECT_EQ(plainLog(unloaded), "early\n");
}

TEST(WindowController, HideWindowEndsTheSheetWithZeroForItsOpener)
{
    ScriptedSheetPresenter presenter;
    LogSheet sheet;
    sheet.setPresenter(&presenter);
    QWidget host;
    QList<int> codes;
    sheet.beginSheet(&host, [&](int code) { codes << code; });
    EXPECT_TRUE(sheet.isWindowLoaded()) << "the window is built when the sheet begins";
    EXPECT_TRUE(presenter.isOpen(&sheet));
    ASSERT_EQ(presenter.begun().size(), 1);
    EXPECT_EQ(presenter.begun()[0].hostWindow, &host);

    // hideWindow takes no code, yet the opener's callback gets 0, and gets it before the call
    // returns.
    sheet.hideWindow();
    EXPECT_EQ(codes, QList<int>{0});
    EXPECT_FALSE(sheet.isSheetOpen());

    // A sheet that ends with 1 hands 1 to its opener, once.
    presenter.answerNextWith(1);
    sheet.beginSheet(&host, [&](int code) { codes << code; });
    // The scripted answer 1 counts for this opening. The 5 reaches neither the opener nor the list
    // of ended codes, both of which stay at 0, 1.
    sheet.endSheet(5);
    EXPECT_EQ(codes, QList<int>({0, 1}));
    EXPECT_EQ(presenter.endedCodes(), QList<int>({0, 1}));
}

TEST(WindowController, RealSheetIsWindowModalOnTheMainWindow)
{
    QMainWindow mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    Sheet::setMainWindow(&mainWindow);
    // Without a default presenter the sheet opens as a real window, which the checks on parent,
    // modality and type rely on.
    SheetPresenter::setDefaultPresenter(nullptr);

    auto *sheet = new LogSheet;
    int result = -1;
    sheet->beginSheet([&](int code) { result = code; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_EQ(sheet->parentWidget(), &mainWindow);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->windowType(), Qt::Sheet);
    sheet->endSheet(1);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(sheet->isVisible());

    // Escape (reject) ends it with 0.
    sheet->beginSheet([&](int code) { result = code; });
    sheet->reject();
    EXPECT_EQ(result, 0);
    Sheet::setMainWindow(nullptr);
    // The sheet was given mainWindow as its parent. Deleting it here takes it off the parent's
    // child list, so that mainWindow does not delete it again when it goes out of scope.
    delete sheet;
}

TEST(WindowController, FormPlacesPromotedControlsAndDeclaredBindings)
{
    registerEditorClasses();
    FormSheet sheet;
    sheet.window();
    EXPECT_EQ(sheet.webView(), sheet.ui.webView);
    EXPECT_FALSE(sheet.webView()->drawsBackground()) << "windowDidLoad clears the web view's background";
    EXPECT_EQ(sheet.ui.webView->page()->backgroundColor(), QColor(Qt::transparent));

    ZNTVantoryTabView *tabs = sheet.ui.tabView;
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->item(0)->label(), "Products");
    EXPECT_EQ(tabs->item(0)->iconString(), QStringLiteral("\uf07a"));
    EXPECT_EQ(tabs->itemWithIdentifier("newstips"), tabs->item(1));
    EXPECT_EQ(tabs->item(2)->label(), "");
    NibLoading::awakeFromNib(&sheet); // as an enclosing form would
    EXPECT_EQ(tabs->item(0)->label(), "Products") << "a widget is finished once";

    auto set = Dictionary::create({{"name", "Summer"}, {"type", "cart"}});
    auto root = Dictionary::create({{"selection", set}});
    Log::startCapture();
    EXPECT_EQ(Binding::bindForm(&sheet, root), 3);
    const QStringList lines = Log::capturedLines();
    Log::stopCapture();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "Vantory: binding of 'lostField' finds no key path 'nothing.here'");

    EXPECT_EQ(sheet.ui.nameField->text(), "Summer");
    EXPECT_TRUE(sheet.ui.valuesHiddenBox->isChecked());
    // setText does not emit editingFinished, so the test emits it by hand to pass the text on, as
    // leaving the field would.
    sheet.ui.nameField->setText("   ");
    emit sheet.ui.nameField->editingFinished();
    EXPECT_EQ(set->string("name"), "Summer") << "the declared formatter refuses blanks";
    // The spaces around the word are trimmed on the way, so " Winter " is stored as Winter, while
    // three blanks left Summer in place.
    sheet.ui.nameField->setText(" Winter ");
    emit sheet.ui.nameField->editingFinished();
    EXPECT_EQ(set->string("name"), "Winter");
}
