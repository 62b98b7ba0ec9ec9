#pragma once
// A tab view whose tabs are chosen by identifier (a page's "identifier" property, else its
// object name), so that a binding can show the tab that a stored value names. With its tabs
// hidden it is a plain stack of views that shows one at a time.

#include <QTabWidget>

class TabView : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(QString selectedIdentifier READ selectedIdentifier WRITE setSelectedIdentifier NOTIFY
                   selectedIdentifierChanged)
    Q_PROPERTY(bool tabsHidden READ tabsHidden WRITE setTabsHidden)
public:
    explicit TabView(QWidget *parent = nullptr);

    QString identifierAt(int index) const;
    int indexOfIdentifier(const QString &identifier) const;
    QString selectedIdentifier() const { return identifierAt(currentIndex()); }
    // An identifier that no tab has leaves the selection as it is.
    void setSelectedIdentifier(const QString &identifier);

    bool tabsHidden() const { return m_tabsHidden; }
    void setTabsHidden(bool hidden);

signals:
    void selectedIdentifierChanged();

private:
    bool m_tabsHidden = false;
};
