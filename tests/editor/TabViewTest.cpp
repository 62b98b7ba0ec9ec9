#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "Platform/Fonts.h"
#include "Source/Editor/ZNTVantoryTabView.h"
#include "Source/Editor/ZNTVantoryTabViewItem.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TabFixture {
    ZNTVantoryTabView view;
    explicit TabFixture(const QStringList &labels)
    {
        for (const QString &label : labels)
            view.addTab(new QWidget, label);
        view.awakeFromNib();
    }
};

bool isBadgeRed(QRgb pixel)
{
    return qRed(pixel) == 192 && qGreen(pixel) == 0 && qBlue(pixel) == 0 && qAlpha(pixel) == 255;
}

// The bounding box of the exact badge red in the image.
QRect redBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isBadgeRed(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

void ensureIconFont()
{
    if (!Fonts::isFamilyAvailable("FontAwesome"))
        Fonts::registerFontFile(ZNTVantory::bundle().pathForResource("FontAwesome", "ttf", "Fonts"), nullptr);
}

} // namespace

TEST(TabViewItem, AwakeFromNibSplitsIconAndLabel)
{
    TabFixture f({QStringLiteral("\uf07aProducts"), QString(), QStringLiteral("\uf0a1")});
    ZNTVantoryTabViewItem *products = f.view.item(0);
    EXPECT_EQ(products->iconString(), QStringLiteral("\uf07a"));
    EXPECT_EQ(products->label(), "Products");
    EXPECT_EQ(products->toolTip(), "Products");

    ZNTVantoryTabViewItem *empty = f.view.item(1);
    EXPECT_EQ(empty->iconString(), "");
    EXPECT_EQ(empty->label(), "");
    EXPECT_EQ(empty->toolTip(), "");

    ZNTVantoryTabViewItem *iconOnly = f.view.item(2);
    EXPECT_EQ(iconOnly->iconString(), QStringLiteral("\uf0a1"));
    EXPECT_EQ(iconOnly->label(), "");
    EXPECT_EQ(iconOnly->toolTip(), "");
}

TEST(TabViewItem, SizeOfLabelAddsTheIconOrIsTheIconAlone)
{
    TabFixture f({QStringLiteral("\uf07aProducts")});
    ZNTVantoryTabViewItem *item = f.view.item(0);
    const QSizeF text = QFontMetricsF(f.view.tabBar()->font()).size(Qt::TextSingleLine, "Products");
    EXPECT_DOUBLE_EQ(item->sizeOfLabel(false).width(), text.width() + 12.0);
    EXPECT_DOUBLE_EQ(item->sizeOfLabel(false).height(), text.height());
    item->setCompactMode(true);
    EXPECT_DOUBLE_EQ(item->sizeOfLabel(false).width(), 12.0);
    EXPECT_DOUBLE_EQ(item->sizeOfLabel(true).width(), 12.0);
}

TEST(TabView, CompactModeSwitchesAtTwiceTheLabelWidths)
{
    // A hinted pixel-size font has whole-pixel widths, so a view can be exactly as wide as
    // the threshold.
    const QFont saved = QApplication::font();
    QFont hinted = saved;
    hinted.setPixelSize(13);
    hinted.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(hinted);
    const auto restore = qScopeGuard([&] { QApplication::setFont(saved); });

    TabFixture f(
        {QStringLiteral("\uf07aProducts"), QStringLiteral("\uf0a1News"), QStringLiteral("\uf013Settings")});
    const QFontMetricsF metrics(QApplication::font());
    const double expected = 2 * (metrics.horizontalAdvance("Products") + metrics.horizontalAdvance("News") +
                                 metrics.horizontalAdvance("Settings"));
    EXPECT_FLOAT_EQ(f.view.maxTabWidth(), float(expected));

    const float threshold = f.view.maxTabWidth();
    ASSERT_EQ(threshold, std::round(threshold));
    const int exact = int(threshold);
    for (ZNTVantoryTabViewItem *item : f.view.items())
        EXPECT_FALSE(item->compactMode()) << "full until the first frame change";

    f.view.resize(exact, 200);
    f.view.contentViewResized();
    EXPECT_EQ(f.view.width(), exact);
    for (ZNTVantoryTabViewItem *item : f.view.items())
        EXPECT_FALSE(item->compactMode()) << "exactly as wide as twice the labels stays full";

    f.view.resize(exact - 1, 200);
    f.view.contentViewResized();
    EXPECT_EQ(f.view.width(), exact - 1);
    for (ZNTVantoryTabViewItem *item : f.view.items())
        EXPECT_TRUE(item->compactMode()) << "one point narrower turns every item compact";

    ZNTVantoryTabView empty;
    EXPECT_EQ(empty.maxTabWidth(), 0.0f);
}

TEST(TabView, ShownTabViewFollowsItsOwnResizes)
{
    TabFixture f({QStringLiteral("\uf07aProducts"), QStringLiteral("\uf0a1News")});
    f.view.resize(1000, 200);
    f.view.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return f.view.isVisible(); }));
    EXPECT_FALSE(f.view.item(0)->compactMode());
    f.view.resize(int(f.view.maxTabWidth()) - 5, 200);
    TestSupport::processEvents();
    EXPECT_TRUE(f.view.item(0)->compactMode());
    EXPECT_TRUE(f.view.item(1)->compactMode());
}

TEST(TabViewItem, BadgeStringIsObservableAndEmptyRemovesIt)
{
    TabFixture f({QStringLiteral("\uf0a1News")});
    ZNTVantoryTabViewItem *item = f.view.item(0);
    QStringList seen;
    item->addObserver(&seen, "badgeString",
                      [&](const QString &) { seen << item->value("badgeString").toString(); });
    item->setBadgeString("3");
    EXPECT_EQ(item->badgeString(), "3");
    item->setBadgeString("");
    EXPECT_TRUE(item->badgeString().isNull());
    EXPECT_TRUE(item->value("badgeString").isNull());
    EXPECT_EQ(seen, QStringList({"3", ""}));
    EXPECT_EQ(item->label(), "News") << "the label comes back after the redraw";
    item->removeObserver(&seen);
}

TEST(TabViewItem, BadgeIsARedPillLargerThanItsTextWithWhiteText)
{
    TabFixture f({QStringLiteral("\uf0a1News")});
    ZNTVantoryTabViewItem *item = f.view.item(0);
    const QSizeF size = ZNTVantoryTabViewItem::badgeSizeForString("3");
    const QSizeF text = QFontMetricsF(ZNTVantoryTabViewItem::badgeFont()).size(Qt::TextSingleLine, "3");
    EXPECT_DOUBLE_EQ(size.width(), text.width() + 8);
    EXPECT_DOUBLE_EQ(size.height(), text.height() - 2);

    QImage image(80, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QPointF corner(60, 30);
    {
        QPainter painter(&image);
        item->drawBadgeImageWithText(&painter, "3", corner);
    }
    const QString path = TestSupport::outputDirectory() + "/tabview-badge.png";
    ASSERT_TRUE(image.save(path));

    // The red pill is the badge rectangle enlarged by 1.5 on every side; its inner pixels
    // are exactly the badge red.
    const QRectF enlarged =
        QRectF(corner.x() - size.width(), corner.y() - size.height(), size.width(), size.height())
            .adjusted(-1.5, -1.5, 1.5, 1.5);
    const QRect red = redBounds(image);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_NEAR(red.left(), enlarged.left(), 2);
    EXPECT_NEAR(red.right() + 1, enlarged.right(), 2);
    EXPECT_NEAR(red.top(), enlarged.top(), 2);
    EXPECT_NEAR(red.bottom() + 1, enlarged.bottom(), 2);
    EXPECT_TRUE(isBadgeRed(image.pixel(int(enlarged.left() + 3), int(enlarged.center().y()))));

    // The text is white on red: anti-aliased glyph pixels lift green and blue off 0.
    int glyph = 0;
    for (int y = red.top(); y <= red.bottom(); ++y)
        for (int x = red.left(); x <= red.right(); ++x)
            glyph += qGreen(image.pixel(x, y)) > 128 && qBlue(image.pixel(x, y)) > 128;
    EXPECT_GT(glyph, 5) << "the white text \"3\" is drawn inside";
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "nothing outside the badge";
}

TEST(TabView, RenderedTabsShowIconsAndTheNewsBadge)
{
    ensureIconFont();
    TabFixture f({QStringLiteral("\uf07aProducts"), QStringLiteral("\uf0a1News")});
    f.view.resize(420, 120);
    f.view.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return f.view.isVisible(); }));
    f.view.itemForView(f.view.widget(1))->setBadgeString("12");
    TestSupport::processEvents();
    QImage image(f.view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    f.view.render(&image);
    const QString path = TestSupport::outputDirectory() + "/tabview-tabs.png";
    ASSERT_TRUE(image.save(path));

    const QRect tab = f.view.tabBar()->geometry();
    const QRect red = redBounds(image.copy(tab));
    EXPECT_FALSE(red.isEmpty()) << "the badge is drawn on the tab bar";
    EXPECT_GT(red.left(), f.view.tabBar()->tabRect(1).left() - tab.left()) << "on the news tab";
}
