/*
 * Draws a centred hint over an empty resource table and remembers where the left mouse button was
 * last used. The position comes from an event filter on the whole application, so clicks outside
 * the table count as well. The constructor installs the filter through awakeFromNib, and the
 * destructor takes it away. The position is guarded by a mutex, while the painting goes through
 * placeholderRect, which also decides whether the hint shows.
 */
#include "ZNTVantoryResourceTableView.h"

#include "Platform/Bundle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

class ZNTVantoryResourceTableView::EventMonitor final : public QObject {
public:
    explicit EventMonitor(ZNTVantoryResourceTableView *table)
        : QObject(table)
        , m_table(table)
    {}

    // Only observes: the event is passed on whatever its type, so clicks work as before. Presses,
    // double clicks and releases each overwrite the position.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<const QMouseEvent *>(event);
            // The window and then its widgets see the same event; each gives the same place
            // in the window (from the screen position: a widget's event sent straight to it
            // carries no window position).
            if (mouse->button() == Qt::LeftButton)
                m_table->setLastDraggingLocation(locationInWindow(watched, mouse));
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A widget maps the screen position into its top-level window, a QWindow into itself. Other
    // watched objects have no mapping of their own, so the event's scene position is used.
    static QPointF locationInWindow(QObject *watched, const QMouseEvent *mouse)
    {
        if (watched->isWidgetType())
            return static_cast<QWidget *>(watched)->window()->mapFromGlobal(mouse->globalPosition());
        if (watched->isWindowType())
            return static_cast<QWindow *>(watched)->mapFromGlobal(mouse->globalPosition());
        return mouse->scenePosition();
    }

    // The monitor is the table's child: it never outlives it.
    ZNTVantoryResourceTableView *m_table;
};

ZNTVantoryResourceTableView::ZNTVantoryResourceTableView(QWidget *parent)
    : QTableView(parent)
{
    awakeFromNib();
}

// As a child the monitor would otherwise be deleted only in the QObject destructor, when the table
// part it points to is already gone. qApp is null if the application object was destroyed first.
ZNTVantoryResourceTableView::~ZNTVantoryResourceTableView()
{
    if (m_eventMonitor && qApp)
        qApp->removeEventFilter(m_eventMonitor);
    delete m_eventMonitor;
    m_eventMonitor = nullptr;
}

void ZNTVantoryResourceTableView::awakeFromNib()
{
    // Calling this again installs no second filter. Without an application object nothing is
    // installed, and a later call can still do it.
    if (m_eventMonitor || !qApp)
        return;
    m_eventMonitor = new EventMonitor(this);
    qApp->installEventFilter(m_eventMonitor);
}

QObject *ZNTVantoryResourceTableView::eventMonitor() const
{
    return m_eventMonitor;
}

QPointF ZNTVantoryResourceTableView::lastDraggingLocation() const
{
    // A point is two numbers; the lock keeps a reader from getting one old and one new coordinate.
    QMutexLocker lock(&m_locationLock);
    return m_lastDraggingLocation;
}

void ZNTVantoryResourceTableView::setLastDraggingLocation(const QPointF &location)
{
    QMutexLocker lock(&m_locationLock);
    m_lastDraggingLocation = location;
}

QString ZNTVantoryResourceTableView::placeholderText()
{
    return Bundle::pluginBundle().localizedString(QStringLiteral("ResourcesPlaceholder"));
}

// Empty when the model has rows; a missing model counts as an empty table. The wrapped text is
// measured at the width it will be drawn in. In a viewport of 300 by 200 with a text height of 32,
// the result starts at x 20 and y (200 - 28 - 32) / 2 = 70 and is 260 wide.
std::optional<QRectF> ZNTVantoryResourceTableView::placeholderRect() const
{
    if (model() && model()->rowCount(rootIndex()) > 0)
        return std::nullopt;
    const qreal width = viewport()->width();
    const qreal height = viewport()->height();
    const QFontMetricsF metrics(QApplication::font());
    const qreal textHeight = metrics
                                 .boundingRect(QRectF(0, 0, width - 40, height),
                                               Qt::AlignHCenter | Qt::TextWordWrap, placeholderText())
                                 .height();
    return QRectF(20, (height - 28 - textHeight) / 2, width - 40, textHeight);
}

void ZNTVantoryResourceTableView::paintEvent(QPaintEvent *event)
{
    // The table paints first, so that the hint lies on top of its background.
    QTableView::paintEvent(event);
    const std::optional<QRectF> rect = placeholderRect();
    if (!rect)
        return;
    QPainter painter(viewport());
    // Font, flags and text must match those used for measuring in placeholderRect, or the hint may
    // not fit its rectangle.
    painter.setFont(QApplication::font());
    // The platform's light grey: two thirds white.
    painter.setPen(QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3));
    painter.drawText(*rect, Qt::AlignHCenter | Qt::TextWordWrap, placeholderText());
}
