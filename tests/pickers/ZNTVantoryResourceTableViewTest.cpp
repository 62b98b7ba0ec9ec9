/*
 * Covers two separate duties of the resource table: painting a placeholder while the model has no
 * rows, and remembering where the left mouse button last went down or up in the application's
 * windows. The first test compares the placeholder's geometry and then looks at actual pixels. The
 * second sends mouse events to an unrelated window and ends by destroying the table to see its
 * event monitor go too.
 */
#include "Source/Editor/ZNTVantoryResourceTableView.h"

#include "Platform/Bundle.h"

#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Whether anything darker than the background is drawn inside the rectangle.
bool drawsIn(QWidget &viewport, const QRect &rect)
{
    const QImage image = viewport.grab().toImage();
    // The background is sampled near the lower left corner, so nothing may be painted there. A
    // pixel of any other colour counts as drawn, and points outside the image are skipped.
    const QRgb background = image.pixel(2, image.height() - 2);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.valid(x, y) && image.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

TEST(ResourceTableView, ShowsThePlaceholderOnlyWithoutRows)
{
    EXPECT_EQ(ZNTVantoryResourceTableView::placeholderText(),
              Bundle::pluginBundle().localizedString("ResourcesPlaceholder"));
    EXPECT_NE(ZNTVantoryResourceTableView::placeholderText(), "ResourcesPlaceholder");

    QStandardItemModel model(0, 1);
    ZNTVantoryResourceTableView table;
    table.setModel(&model);
    table.resize(400, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    const std::optional<QRectF> rect = table.placeholderRect();
    ASSERT_TRUE(rect);
    const qreal width = table.viewport()->width();
    EXPECT_EQ(rect->x(), 20);
    EXPECT_EQ(rect->width(), width - 40);
    EXPECT_GT(rect->height(), 0);
    // The text is centred in a height reduced by 28, which puts it 14 above the true middle. With
    // a viewport 270 high and text 34 high, y is (270 - 28 - 34) / 2 = 104.
    EXPECT_DOUBLE_EQ(rect->y(), (table.viewport()->height() - 28 - rect->height()) / 2);
    const QRect area = rect->toAlignedRect();
    EXPECT_TRUE(drawsIn(*table.viewport(), area));

    model.appendRow(new QStandardItem(QStringLiteral("https://example.com/a.png")));
    EXPECT_FALSE(table.placeholderRect());
    // The same rectangle moved down by 40 without resizing, away from the row just added at the
    // top.
    EXPECT_FALSE(drawsIn(*table.viewport(), area.adjusted(0, 40, 0, 40)));
}

TEST(ResourceTableView, RecordsTheLastLeftPressOrReleaseInAnyWindow)
{
    // On the heap so the test can destroy it midway. It is never shown: the recording has to work
    // without the table being visible.
    auto table = std::make_unique<ZNTVantoryResourceTableView>();
    EXPECT_EQ(table->lastDraggingLocation(), QPointF(0, 0));
    EXPECT_TRUE(table->eventMonitor());

    // Another window of the application, its button 30 points down.
    QWidget siteList;
    auto *layout = new QVBoxLayout(&siteList);
    layout->setContentsMargins(0, 30, 0, 0);
    auto *item = new QLabel(QStringLiteral("images"), &siteList);
    layout->addWidget(item);
    siteList.resize(200, 200);
    siteList.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&siteList));

    const QPoint inItem(5, 7);
    // The position is kept in the coordinates of the pressed window, not of the widget: (5, 7) in
    // a label that starts 30 down becomes (5, 37).
    const QPointF inWindow = item->mapTo(&siteList, inItem);
    QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, inItem);
    EXPECT_EQ(table->lastDraggingLocation(), inWindow);

    // Other buttons are not recorded; a release is.
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, inItem);
    QTest::mousePress(item, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    EXPECT_EQ(table->lastDraggingLocation(), inWindow);
    QTest::mouseRelease(item, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    // A point not used before, so a recorded release can be told from the earlier press.
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
    EXPECT_EQ(table->lastDraggingLocation(), item->mapTo(&siteList, QPoint(9, 9)));

    // The monitor goes with the table: later presses reach nothing.
    QPointer<QObject> monitor = table->eventMonitor();
    // The QPointer turns null when its QObject is deleted, which shows the monitor's end without
    // touching freed memory.
    table.reset();
    EXPECT_FALSE(monitor);
    // Has no expectation of its own; it passes if the click does not reach a destroyed object.
    QTest::mouseClick(item, Qt::LeftButton);
}
