/*
 * Checks the editor's controls as painted and operated widgets: the icon font on buttons, pop-ups
 * and tabs, and the check box cell in a table. A font registered in this process stays, so the
 * case without the font runs in a child process, started from the same executable with a
 * restricted font configuration. The cell test sends a key press to the table and follows it to
 * the model, the page and the repaint.
 */
#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "Platform/Fonts.h"
#include "Source/Editor/ZNTVantoryButton.h"
#include "Source/Editor/ZNTVantoryButtonCell.h"
#include "Source/Editor/ZNTVantoryNSPopUpButton.h"
#include "Source/Editor/ZNTVantoryTabView.h"
#include "Source/Editor/ZNTVantoryTabViewItem.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace {

void registerIconFont()
{
    // A family that is present is not registered again. A failing ASSERT in this helper ends only
    // the helper; the calling test runs on.
    if (Fonts::isFamilyAvailable("FontAwesome"))
        return;
    ASSERT_TRUE(Fonts::registerFontFile(ZNTVantory::bundle().pathForResource("FontAwesome", "ttf", "Fonts"),
                                        nullptr));
}

// Renders one tab item's label area and counts its non-background pixels.
int inkOfIcon(ZNTVantoryTabViewItem *item)
{
    QImage image(40, 24, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without the fill the count would mean nothing.
    image.fill(Qt::transparent);
    {
        // Destroyed at the end of the block, so painting is finished before the pixels are read.
        QPainter painter(&image);
        item->setCompactMode(true); // icon only
        item->drawLabel(&painter, false, QRectF(0, 0, 12, 24));
    }
    int ink = 0;
    // Any alpha above zero counts, so the soft edges of a glyph do too; the sum is 0 only if
    // nothing visible was drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 0;
    return ink;
}

// Collects what a widget paints.
class PaintedRegion final : public QObject {
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Regions add up over several paint events until the test clears them. The filter returns
        // false, so the widget still paints as usual.
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

TEST(IconControls, UseTheIconFontWhenRegistered)
{
    registerIconFont();
    ZNTVantoryButton button;
    ZNTVantoryNSPopUpButton popUp;
    EXPECT_EQ(button.font().family(), "FontAwesome");
    EXPECT_EQ(popUp.font().family(), "FontAwesome");
    EXPECT_EQ(button.font().pointSizeF(), QApplication::font().pointSizeF()) << "the default size";

    ZNTVantoryTabView view;
    // The first character, U+F07A, lies in the private use area and is the icon; the rest is the
    // label.
    view.addTab(new QWidget, QStringLiteral("\uf07aProducts"));
    view.awakeFromNib();
    EXPECT_GT(inkOfIcon(view.item(0)), 10);
}

// Runs in a child process whose font configuration holds no icon font (the system has one
// installed, and a registered font cannot be taken back).
TEST(IconControlsWithoutFont, KeepTheirFontsAndDrawNoIcon)
{
    // The next test sets this variable for its child process. In a normal run the test skips, as
    // the font may be registered or installed there.
    if (qEnvironmentVariableIsEmpty("VANTORY_TEST_WITHOUT_ICON_FONT"))
        GTEST_SKIP() << "runs inside IconControls.WithoutTheIconFontInAChildProcess";
    ASSERT_FALSE(Fonts::isFamilyAvailable("FontAwesome"));
    ZNTVantoryButton button;
    EXPECT_EQ(button.font(), QPushButton().font());
    const QFont formFont("DejaVu Sans", 13);
    button.setFont(formFont);
    button.awakeFromNib();
    EXPECT_EQ(button.font(), formFont) << "the form's font stays";
    ZNTVantoryNSPopUpButton popUp;
    EXPECT_EQ(popUp.font(), QComboBox().font());

    ZNTVantoryTabView view;
    view.addTab(new QWidget, QStringLiteral("\uf07aProducts"));
    view.awakeFromNib();
    EXPECT_EQ(view.item(0)->label(), "Products");
    EXPECT_EQ(inkOfIcon(view.item(0)), 0);
}

TEST(IconControls, WithoutTheIconFontInAChildProcess)
{
    const QString dir = TestSupport::outputDirectory();
    const QString config = dir + "/fonts-without-icons.conf";
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
               "<cachedir>" +
               dir.toUtf8() + "/fontconfig-cache</cachedir></fontconfig>\n");
    // Closing writes out the buffer, so the child finds the whole configuration.
    file.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", config);
    env.insert("VANTORY_TEST_WITHOUT_ICON_FONT", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=IconControlsWithoutFont.KeepTheirFontsAndDrawNoIcon"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped test also exits with 0, so the line with one passed test is what proves that the
    // child really ran it.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(ButtonCell, ExportCheckBoxClickSignalsThePlugInAndReloadsItsTable)
{
    PluginOnPage shop;
    // The check box in column 0; the name beside it, whose colour follows the export state,
    // is a cell the model does not report as changed.
    QStandardItemModel model(2, 2);
    for (int row = 0; row < 2; ++row) {
        auto *item = new QStandardItem;
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        model.setItem(row, 0, item);
        model.setItem(row, 1, new QStandardItem(QStringLiteral("Product %1").arg(row)));
    }
    QTableView table;
    table.setModel(&model);
    ZNTVantoryButtonCell cell;
    cell.setParentPlugin(shop.plugin);
    cell.setParentTableView(&table);
    table.setItemDelegateForColumn(0, &cell);
    int updates = 0;
    QObject::connect(&cell, &ZNTVantoryButtonCell::parentsUpdated, [&] { ++updates; });
    table.resize(300, 120);
    table.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return table.isVisible(); }));
    // The first paint is worked off before the watcher starts, so it is not taken for the repaint
    // after the key.
    TestSupport::processEvents();
    PaintedRegion painted(table.viewport());

    ASSERT_FALSE(shop.page->isChanged());
    table.setCurrentIndex(model.index(1, 0));
    painted.region = {};
    // sendEvent() delivers at once and leaves ownership here, so the event can live on the stack;
    // the repaint comes later, through processEvents().
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&table, &space);
    TestSupport::processEvents();

    EXPECT_EQ(model.item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(shop.page->isChanged()) << "the plug-in marked its page changed";
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(painted.region.contains(table.visualRect(model.index(1, 1))))
        << "the table is drawn again, the row's name included";

    // A key that changes nothing is no edit.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&table, &other);
    EXPECT_EQ(updates, 1);
}
