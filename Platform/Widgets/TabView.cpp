/*
 * Finds and selects the pages of a tab widget by a text identifier, and announces a change of the
 * current tab as a change of that identifier.
 */
#include "TabView.h"

#include <QTabBar>

TabView::TabView(QWidget *parent)
    : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &TabView::selectedIdentifierChanged);
}

QString TabView::identifierAt(int index) const
{
    // Null for an index without a page, such as the current index -1 of an empty view.
    const QWidget *page = widget(index);
    if (!page)
        return {};
    const QString identifier = page->property("identifier").toString();
    return identifier.isEmpty() ? page->objectName() : identifier;
}

int TabView::indexOfIdentifier(const QString &identifier) const
{
    for (int i = 0; i < count(); ++i)
        if (identifierAt(i) == identifier)
            return i;
    // Where several tabs share an identifier, the first one wins.
    return -1;
}

void TabView::setSelectedIdentifier(const QString &identifier)
{
    const int index = indexOfIdentifier(identifier);
    if (index >= 0)
        setCurrentIndex(index);
}

void TabView::setTabsHidden(bool hidden)
{
    m_tabsHidden = hidden;
    tabBar()->setVisible(!hidden);
    setDocumentMode(hidden);
}
