#include "ZNTVantoryTabView.h"

#include "ZNTVantoryTabViewItem.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

// Measures and paints each tab through its item: the style draws the tab's shape, the item
// its icon, label and badge.
class ZNTVantoryTabBar final : public QTabBar {
public:
    explicit ZNTVantoryTabBar(ZNTVantoryTabView *tabView)
        : QTabBar(tabView)
        , m_tabView(tabView)
    {
        setDrawBase(true);
        setExpanding(false);
        setElideMode(Qt::ElideNone);
    }

    QRectF labelRect(int index) const
    {
        const QRect tab = tabRect(index);
        const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
        const ZNTVantoryTabViewItem *item = m_tabView->item(index);
        const qreal width = item ? item->sizeOfLabel(false).width() : 0;
        return QRectF(tab.x() + hspace / 2.0, tab.y() + vspace / 2.0, width, tab.height() - vspace);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const ZNTVantoryTabViewItem *item = m_tabView->item(index);
        if (!item)
            return QTabBar::tabSizeHint(index);
        const QSizeF label = item->sizeOfLabel(false);
        const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
        // The badge's bottom stands at the label's height: the label is tall enough for the
        // whole badge to show below the bar's top edge.
        const qreal badge =
            ZNTVantoryTabViewItem::badgeSizeForString(QStringLiteral("0")).height() + 2 * BadgeOutset;
        const int width =
            int(std::ceil(label.width())) + hspace + int(ZNTVantoryTabViewItem::labelDefaultPadding);
        // The last tab is widened to hold its badge, which would reach past the bar's end.
        return QSize(width + badgeOverflow(index, width),
                     std::max(int(std::ceil(std::max(label.height(), badge))) + vspace,
                              QTabBar::tabSizeHint(index).height()));
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            option.text.clear();
            option.icon = QIcon();
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
            if (i == currentIndex()) {
                // A selected tab is filled like the platform's selected segment, so its
                // white icon shows.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(palette().color(QPalette::Highlight));
                painter.drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -1), 3, 3);
                painter.restore();
            }
        }
        // Labels and badges last, so a badge reaching into the next tab stays on top.
        for (int i = 0; i < count(); ++i) {
            if (const ZNTVantoryTabViewItem *item = m_tabView->item(i))
                item->drawLabel(&painter, false, labelRect(i));
        }
    }

private:
    // The badge's pill is drawn 1.5 points beyond its rectangle, anti-aliased by one more.
    static constexpr qreal BadgeOutset = 2.5;

    // How far the badge of the tab at `index` reaches past a tab of `width` when it is the
    // last one; 0 for other tabs, whose badges may reach into the next tab.
    int badgeOverflow(int index, int width) const
    {
        const ZNTVantoryTabViewItem *item = m_tabView->item(index);
        if (index != count() - 1 || !item || item->badgeString().isEmpty())
            return 0;
        const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
        const qreal right = hspace / 2.0 + ZNTVantoryTabViewItem::iconWidth +
                            item->sizeOfLabel(false).width() + ZNTVantoryTabViewItem::labelDefaultPadding +
                            BadgeOutset;
        return std::max(0, int(std::ceil(right)) - width);
    }

    ZNTVantoryTabView *m_tabView;
};

} // namespace

ZNTVantoryTabView::ZNTVantoryTabView(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new ZNTVantoryTabBar(this));
}

ZNTVantoryTabView::~ZNTVantoryTabView() = default;

ZNTVantoryTabViewItem *ZNTVantoryTabView::item(int index) const
{
    return m_items.value(index);
}

ZNTVantoryTabViewItem *ZNTVantoryTabView::itemForView(const QWidget *view) const
{
    for (ZNTVantoryTabViewItem *item : m_items)
        if (item->view() == view)
            return item;
    return nullptr;
}

ZNTVantoryTabViewItem *ZNTVantoryTabView::itemWithIdentifier(const QString &identifier) const
{
    for (ZNTVantoryTabViewItem *item : m_items)
        if (item->identifier() == identifier)
            return item;
    return nullptr;
}

void ZNTVantoryTabView::awakeFromNib()
{
    for (ZNTVantoryTabViewItem *item : m_items)
        item->awakeFromNib();
    relayoutTabs();
}

void ZNTVantoryTabView::contentViewResized()
{
    const bool compact = maxTabWidth() > float(width());
    bool changed = false;
    for (ZNTVantoryTabViewItem *item : m_items) {
        changed = changed || item->compactMode() != compact;
        item->setCompactMode(compact);
    }
    if (changed)
        relayoutTabs();
}

float ZNTVantoryTabView::maxTabWidth() const
{
    const QFontMetricsF metrics(QApplication::font());
    qreal sum = 0;
    for (const ZNTVantoryTabViewItem *item : m_items)
        sum += metrics.horizontalAdvance(item->label());
    return float(2.0 * sum);
}

void ZNTVantoryTabView::relayoutTabs()
{
    // A label change is what makes the tab bar measure its tabs again.
    for (int i = 0; i < count(); ++i) {
        const QString text = tabText(i);
        setTabText(i, QString());
        setTabText(i, text);
    }
    tabBar()->update();
}

void ZNTVantoryTabView::tabInserted(int index)
{
    auto *item = new ZNTVantoryTabViewItem(this, widget(index));
    m_items.insert(index, item);
    QTabWidget::tabInserted(index);
}

void ZNTVantoryTabView::tabRemoved(int index)
{
    if (index >= 0 && index < m_items.size())
        delete m_items.takeAt(index);
    QTabWidget::tabRemoved(index);
}

void ZNTVantoryTabView::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    contentViewResized();
}
