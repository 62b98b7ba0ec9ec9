#pragma once
// The product's resource list: shows a placeholder text while it has no rows, and records
// where the left mouse button was last pressed or released in any window of the application,
// for the drop of site resources dragged from the host's site list.

#include <QMutex>
#include <QPointF>
#include <QTableView>

#include <optional>

class ZNTVantoryResourceTableView final : public QTableView {
    Q_OBJECT
public:
    explicit ZNTVantoryResourceTableView(QWidget *parent = nullptr);
    // Removes the event monitor.
    ~ZNTVantoryResourceTableView() override;

    // Installs the application-wide monitor of left-button presses and releases (once; the
    // constructor already calls it, as loading the interface file does).
    void awakeFromNib();
    // The monitor installed, none after it was removed.
    QObject *eventMonitor() const;

    // Where the left button was last pressed or released, in the coordinates of the window
    // the event happened in; (0, 0) until then.
    QPointF lastDraggingLocation() const;

    static QString placeholderText();
    // Where the placeholder is drawn in the viewport; none while the table has rows.
    std::optional<QRectF> placeholderRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class EventMonitor;
    void setLastDraggingLocation(const QPointF &location);

    EventMonitor *m_eventMonitor = nullptr;
    mutable QMutex m_locationLock;
    QPointF m_lastDraggingLocation;
};
