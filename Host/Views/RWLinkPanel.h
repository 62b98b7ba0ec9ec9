#pragma once
// The host's link chooser: a panel on a window that offers an address for a link and hands
// the chosen link to its delegate when the author confirms it (return code 1).

#include "Host/RWLink.h"

#include "Platform/Widgets/Sheet.h"

#include <memory>

class QLineEdit;
class QPushButton;
class RWAbstractPlugin;

class RWLinkPanelDelegate {
public:
    virtual ~RWLinkPanelDelegate() = default;
    virtual void panelCompletedWithLink(const RWLink &link) = 0;
};

class RWLinkPanel final : public Sheet {
    Q_OBJECT
public:
    // A panel for the plug-in's page. The delegate is referred to without being kept alive.
    // The panel deletes itself once it has been presented and ended; one never presented
    // belongs to the caller.
    static RWLinkPanel *panelWithDelegate(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                                          const std::shared_ptr<RWAbstractPlugin> &plugin);

    // Shows the panel on `parent` (the main window when none) for the link; the delegate
    // hears of the chosen link once, when the panel ends with 1.
    void presentPanelWithLink(const RWLink &link, QWidget *parent);

    // The link the panel hands back: the address as typed, not internal.
    RWLink chosenLink() const;
    QLineEdit *addressField() const { return m_address; }
    std::shared_ptr<RWAbstractPlugin> plugin() const { return m_plugin.lock(); }

private:
    RWLinkPanel(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                const std::shared_ptr<RWAbstractPlugin> &plugin);

    std::weak_ptr<RWLinkPanelDelegate> m_delegate;
    std::weak_ptr<RWAbstractPlugin> m_plugin;
    RWLink m_link;
    QLineEdit *m_address = nullptr;
};
