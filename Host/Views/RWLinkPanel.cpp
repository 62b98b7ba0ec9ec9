#include "RWLinkPanel.h"

#include "Host/RWAbstractPlugin.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

RWLinkPanel *RWLinkPanel::panelWithDelegate(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                                            const std::shared_ptr<RWAbstractPlugin> &plugin)
{
    return new RWLinkPanel(delegate, plugin);
}

RWLinkPanel::RWLinkPanel(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                         const std::shared_ptr<RWAbstractPlugin> &plugin)
    : m_delegate(delegate)
    , m_plugin(plugin)
{
    setWindowTitle(tr("Link"));
    auto *layout = new QFormLayout(this);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("linkAddress"));
    m_address->setPlaceholderText(QStringLiteral("https://"));
    m_address->setMinimumWidth(360);
    layout->addRow(tr("Address:"), m_address);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { endSheet(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { endSheet(0); });
}

void RWLinkPanel::presentPanelWithLink(const RWLink &link, QWidget *parent)
{
    m_link = link;
    m_address->setText(link.href());
    m_address->selectAll();
    m_address->setFocus();
    beginSheet(parent, [this](int returnCode) {
        // The delegate may open another panel from its call: this one goes once it is done.
        deleteLater();
        if (returnCode != 1)
            return;
        if (const std::shared_ptr<RWLinkPanelDelegate> delegate = m_delegate.lock())
            delegate->panelCompletedWithLink(chosenLink());
    });
}

RWLink RWLinkPanel::chosenLink() const
{
    RWLink link(m_address->text().trimmed(), false);
    link.setName(m_link.name());
    link.setTarget(m_link.target());
    return link;
}
