#pragma once
// The host's link chooser: a panel on a window that offers the site's pages (by title, with
// their published addresses) and resources beside a typed address, and hands the chosen link
// to its delegate when the author confirms it (return code 1).

#include "Host/RWLink.h"

#include "Platform/Widgets/Sheet.h"

#include <memory>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class RWAbstractPlugin;
class RWSiteFolder;

class RWLinkPanelDelegate {
public:
    virtual ~RWLinkPanelDelegate() = default;
    virtual void panelCompletedWithLink(const RWLink &link) = 0;
};

class RWLinkPanel final : public Sheet {
    Q_OBJECT
public:
    // A panel for the plug-in's page: it lists the pages and resources of the page's site.
    // The delegate is referred to without being kept alive. The panel deletes itself once it
    // has been presented and ended; one never presented belongs to the caller.
    static RWLinkPanel *panelWithDelegate(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                                          const std::shared_ptr<RWAbstractPlugin> &plugin);

    // Shows the panel on `parent` (the main window when none) for the link: a link to a page
    // or resource of the site (or the address the plug-in's page links to it by) selects it,
    // any other shows as the typed address. The delegate hears of the chosen link once, when
    // the panel ends with 1.
    void presentPanelWithLink(const RWLink &link, QWidget *parent);

    // The link the panel hands back: the selected page ("rw://page.<id>", named by its title)
    // or resource ("rw://resource.<id>", an asset), both internal; else the address as typed,
    // not internal.
    RWLink chosenLink() const;
    QLineEdit *addressField() const { return m_address; }
    // The site's pages and resources; a row's data under Qt::UserRole is its link address.
    QTreeWidget *targets() const { return m_targets; }
    std::shared_ptr<RWAbstractPlugin> plugin() const { return m_plugin.lock(); }

private:
    RWLinkPanel(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                const std::shared_ptr<RWAbstractPlugin> &plugin);

    void fillTargets();
    void addResources(QTreeWidgetItem *parent, const RWSiteFolder &folder);
    QTreeWidgetItem *itemForLink(const RWLink &link) const;
    void targetSelected();

    std::weak_ptr<RWLinkPanelDelegate> m_delegate;
    std::weak_ptr<RWAbstractPlugin> m_plugin;
    RWLink m_link;
    QTreeWidget *m_targets = nullptr;
    QLineEdit *m_address = nullptr;
};
