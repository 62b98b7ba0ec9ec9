#pragma once
// The editor's tab view: its tabs show an icon glyph before their labels, switch together
// to icons only when twice the labels' width does not fit, and can carry a count badge.

#include "Platform/Widgets/NibLoading.h"

#include <QTabWidget>

class ZNTVantoryTabViewItem;

class ZNTVantoryTabView : public QTabWidget, public NibAwakening {
    Q_OBJECT
public:
    explicit ZNTVantoryTabView(QWidget *parent = nullptr);
    ~ZNTVantoryTabView() override;

    ZNTVantoryTabViewItem *item(int index) const;
    ZNTVantoryTabViewItem *itemForView(const QWidget *view) const;
    ZNTVantoryTabViewItem *itemWithIdentifier(const QString &identifier) const;
    QList<ZNTVantoryTabViewItem *> items() const { return m_items; }

    // Splits every tab's label into its icon and text; call once after the form is built.
    void awakeFromNib() override;
    // All tabs compact when maxTabWidth() exceeds the view's width, else all full.
    void contentViewResized();
    // Twice the summed widths of the labels in the system font; 0 without tabs.
    float maxTabWidth() const;

    // Lays the tabs out again (after a compact-mode or badge change).
    void relayoutTabs();

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<ZNTVantoryTabViewItem *> m_items;
};
