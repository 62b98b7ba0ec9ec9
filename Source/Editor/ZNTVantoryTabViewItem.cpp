/*
 * Holds the state of one tab and does its measuring and painting for the tab bar. The label is not
 * stored here: it is read from and written to the tab view through the page's current index, while
 * the icon, badge and compact flag live in the item. awakeFromNib first moves the icon glyph out
 * of the label; sizeOfLabel then gives the width that drawLabel receives in its rectangle. A badge
 * change starts a new layout by itself, a compact-mode change leaves that to the caller.
 */
#include "ZNTVantoryTabViewItem.h"

#include "ZNTVantoryTabView.h"

#include "Platform/Fonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>

namespace {

const QColor BadgeRed = QColor::fromRgbF(192.0f / 255.0f, 0.0f, 0.0f, 1.0f);

QFont iconFont()
{
    QFont font(ZNTVantoryTabViewItem::IconFontFamily);
    if (ZNTVantoryTabViewItem::iconFontSize > 0)
        font.setPointSizeF(ZNTVantoryTabViewItem::iconFontSize);
    else
        font.setPointSizeF(QApplication::font().pointSizeF());
    return font;
}

} // namespace

ZNTVantoryTabViewItem::ZNTVantoryTabViewItem(ZNTVantoryTabView *tabView, QWidget *view)
    : QObject(tabView)
    , m_tabView(tabView)
    , m_view(view)
{}

ZNTVantoryTabView *ZNTVantoryTabViewItem::tabView() const
{
    return m_tabView;
}

QString ZNTVantoryTabViewItem::identifier() const
{
    if (!m_view)
        return {};
    const QVariant identifier = m_view->property("identifier");
    // A property that is set but empty still wins over the object name.
    return identifier.isValid() ? identifier.toString() : m_view->objectName();
}

QString ZNTVantoryTabViewItem::label() const
{
    // indexOf gives -1 for a page that is not in the view, and tabText then returns an empty
    // string.
    return m_tabView ? m_tabView->tabText(m_tabView->indexOf(m_view)) : QString();
}

void ZNTVantoryTabViewItem::setLabel(const QString &label)
{
    if (m_tabView)
        m_tabView->setTabText(m_tabView->indexOf(m_view), label);
}

QString ZNTVantoryTabViewItem::toolTip() const
{
    return m_tabView ? m_tabView->tabToolTip(m_tabView->indexOf(m_view)) : QString();
}

bool ZNTVantoryTabViewItem::isSelected() const
{
    // The page is tested too, or a destroyed page would equal the null current widget of an empty
    // tab view.
    return m_tabView && m_view && m_tabView->currentWidget() == m_view;
}

// Runs once per item: "XProducts" becomes icon X and label Products, and a second run would take P
// as the icon.
void ZNTVantoryTabViewItem::awakeFromNib()
{
    const QString text = label();
    if (text.isEmpty())
        return;
    // One UTF-16 unit: the icon font's glyphs lie in the private use area.
    m_iconString = text.left(1);
    const QString rest = text.mid(1);
    setLabel(rest);
    if (m_tabView)
        m_tabView->setTabToolTip(m_tabView->indexOf(m_view), rest);
}

// A text 50 wide gives 62 in full mode and 12 in compact mode; the height is that of the text in
// both, so switching does not change it.
QSizeF ZNTVantoryTabViewItem::sizeOfLabel(bool computeMin) const
{
    Q_UNUSED(computeMin);
    const QFont font = m_tabView ? m_tabView->tabBar()->font() : QApplication::font();
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, label());
    if (m_compactMode)
        return {iconWidth, size.height()};
    return {size.width() + iconWidth, size.height()};
}

// Expects rect to be as wide as sizeOfLabel reports, icon included. With x = 10 and width 62, the
// icon takes 10 to 22, the text starts at 28 and the badge ends at 10 + 12 + 62 + 6 = 90.
void ZNTVantoryTabViewItem::drawLabel(QPainter *painter, bool shouldTruncate, const QRectF &rect) const
{
    Q_UNUSED(shouldTruncate);
    const bool selected = isSelected();
    painter->save();
    if (!m_compactMode) {
        const QRectF textRect(rect.x() + iconWidth + labelDefaultPadding, rect.y(), rect.width(),
                              rect.height());
        const QPalette palette = m_tabView ? m_tabView->tabBar()->palette() : QApplication::palette();
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
        if (m_tabView)
            painter->setFont(m_tabView->tabBar()->font());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label());
    }
    // Without the icon font no glyph is drawn, but the text keeps its offset.
    if (Fonts::isFamilyAvailable(IconFontFamily)) {
        painter->setFont(iconFont());
        painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::darkGray));
        painter->drawText(QRectF(rect.x(), rect.y(), iconWidth, rect.height()), Qt::AlignCenter,
                          m_iconString);
    }
    painter->restore();
    if (!m_badgeString.isEmpty())
        drawBadgeImageWithText(
            painter, m_badgeString,
            QPointF(rect.x() + iconWidth + rect.width() + labelDefaultPadding, rect.height()));
}

QFont ZNTVantoryTabViewItem::badgeFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(10.0);
    return font;
}

QSizeF ZNTVantoryTabViewItem::badgeSizeForString(const QString &text)
{
    const QSizeF size = QFontMetricsF(badgeFont()).size(Qt::TextSingleLine, text);
    return {size.width() + 8.0, size.height() - 2.0};
}

void ZNTVantoryTabViewItem::drawBadgeImageWithText(QPainter *painter, const QString &text,
                                                   const QPointF &point) const
{
    const QSizeF size = badgeSizeForString(text);
    // The point is the bottom right corner: (90, 20) with a 15 by 11 badge puts the top left
    // corner at (75, 9).
    const QRectF badge(point.x() - size.width(), point.y() - size.height(), size.width(), size.height());
    const qreal radius = size.height() * 0.5;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The white pill casts a soft shadow one point down (black, alpha 0.4, blur 1).
    const QRectF shadow = badge.translated(0, 1);
    // Two passes imitate the blur: a wider one at 51/255 = 0.2, then one at 102/255 = 0.4.
    painter->setBrush(QColor(0, 0, 0, 51));
    painter->drawRoundedRect(shadow.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    painter->setBrush(QColor(0, 0, 0, 102));
    painter->drawRoundedRect(shadow, radius, radius);
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(badge, radius, radius);

    // The red pill covers the white one, 1.5 points larger on every side.
    const QRectF enlarged = badge.adjusted(-1.5, -1.5, 1.5, 1.5);
    painter->setBrush(BadgeRed);
    painter->drawRoundedRect(enlarged, radius, radius);

    painter->setPen(Qt::white);
    painter->setFont(badgeFont());
    // A text 13 high makes a badge 11 high and a red pill 14 high, so top alignment leaves 1 point
    // below the text.
    painter->drawText(enlarged, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

// Only stores the flag; the caller must lay the tabs out again, as contentViewResized does once
// for all items.
void ZNTVantoryTabViewItem::setCompactMode(bool compact)
{
    m_compactMode = compact;
}

void ZNTVantoryTabViewItem::setBadgeString(const QString &badge)
{
    // Empty becomes null, because value() reports a null badge as no value.
    const QString stored = badge.isEmpty() ? QString() : badge;
    m_badgeString = stored;
    didChangeValueForKey(QStringLiteral("badgeString"));
    emit badgeStringChanged(stored);
    // Setting the label again makes the tab view measure and draw the tab anew.
    const QString text = label();
    setLabel(QString());
    setLabel(text);
}

Value ZNTVantoryTabViewItem::value(const QString &key) const
{
    if (key == QLatin1String("badgeString"))
        return m_badgeString.isNull() ? Value() : Value(m_badgeString);
    if (key == QLatin1String("compactMode"))
        return m_compactMode;
    if (key == QLatin1String("iconString"))
        return m_iconString;
    if (key == QLatin1String("label"))
        return label();
    if (key == QLatin1String("identifier"))
        return identifier();
    return {};
}

// iconString and identifier can be read by key but not set; they and unknown keys are ignored.
void ZNTVantoryTabViewItem::setValue(const Value &value, const QString &key)
{
    if (key == QLatin1String("badgeString"))
        setBadgeString(value.toString());
    else if (key == QLatin1String("compactMode"))
        setCompactMode(value.toBool());
    else if (key == QLatin1String("label"))
        setLabel(value.toString());
}
