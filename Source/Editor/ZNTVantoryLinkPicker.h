#pragma once
// The product page address through the host's link panel: the chosen link, exported by the
// host's HTML exporter for the plug-in's page, becomes the selected product's pageURL. The
// content view's showLinkPanel: and panelCompletedWithLink: call it.

#include "Host/Views/RWLinkPanel.h"

#include <QPointer>

#include <memory>
#include <optional>

class ZNTVantory;
class ZNTVantoryPickerContext;

class ZNTVantoryLinkPicker final : public RWLinkPanelDelegate,
                                   public std::enable_shared_from_this<ZNTVantoryLinkPicker> {
    struct Private {
        explicit Private() = default;
    };

public:
    static std::shared_ptr<ZNTVantoryLinkPicker>
    create(const std::shared_ptr<ZNTVantory> &plugin, const std::weak_ptr<ZNTVantoryPickerContext> &context);
    ZNTVantoryLinkPicker(Private, const std::shared_ptr<ZNTVantory> &plugin,
                         const std::weak_ptr<ZNTVantoryPickerContext> &context);

    // showLinkPanel: the panel for a link to the selected product's pageURL, on the main window.
    void showLinkPanel();
    // The panel last presented, while it is open.
    RWLinkPanel *linkPanel() const { return m_panel; }

    // panelCompletedWithLink: the exported address becomes the selected product's pageURL.
    void panelCompletedWithLink(const RWLink &link) override;

    // The first quoted value of the exporter's HTML, as the address it stands for; empty when
    // the HTML holds no double quote.
    static QString addressFromExportedHTML(const QString &html);

private:
    std::shared_ptr<ZNTVantory> m_plugin;
    std::weak_ptr<ZNTVantoryPickerContext> m_context;
    QPointer<RWLinkPanel> m_panel;
};
