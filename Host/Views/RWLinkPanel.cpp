/*
 * Lets the user pick a page or resource from a tree, or type an address, and hands the resulting
 * link to a delegate. Each target row stores its internal address, while the field shows the
 * address as seen from the plug-in's page. Selecting a row fills the field and typing clears the
 * selection, so a selected row always decides the link and the text counts only without one. The
 * panel is shown through presentPanelWithLink, which also arranges its deletion, so it serves one
 * presentation.
 */
#include "RWLinkPanel.h"

#include "Host/RMHTML.h"
#include "Host/RWAbstractPlugin.h"
#include "Host/RWDocument.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Besides its address (Qt::UserRole), a row knows whether it is a resource.
constexpr int IsResourceRole = Qt::UserRole + 1;

QTreeWidgetItem *groupItem(QTreeWidget *tree, const QString &title)
{
    auto *item = new QTreeWidgetItem(tree, {title});
    // Enabled but not selectable: a heading can be folded, yet never becomes the chosen link.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    return item;
}

} // namespace

RWLinkPanel *RWLinkPanel::panelWithDelegate(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                                            const std::shared_ptr<RWAbstractPlugin> &plugin)
{
    return new RWLinkPanel(delegate, plugin);
}

// Both the delegate and the plug-in are held weakly, so the panel keeps neither alive and locks
// them at each use.
RWLinkPanel::RWLinkPanel(const std::weak_ptr<RWLinkPanelDelegate> &delegate,
                         const std::shared_ptr<RWAbstractPlugin> &plugin)
    : m_delegate(delegate)
    , m_plugin(plugin)
{
    setWindowTitle(tr("Link"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Link to a page or resource of the site, or type an address."), this));
    m_targets = new QTreeWidget(this);
    m_targets->setObjectName(QStringLiteral("linkTargets"));
    m_targets->setHeaderLabels({tr("Name"), tr("Address")});
    m_targets->setRootIsDecorated(true);
    m_targets->setMinimumSize(460, 240);
    layout->addWidget(m_targets, 1);
    auto *form = new QFormLayout;
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("linkAddress"));
    m_address->setPlaceholderText(QStringLiteral("https://"));
    form->addRow(tr("Address:"), m_address);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // The rows are filled in before the selection signal is connected, so filling does not touch
    // the address field.
    fillTargets();
    connect(m_targets, &QTreeWidget::itemSelectionChanged, this, &RWLinkPanel::targetSelected);
    connect(m_targets, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Headings and folders carry no address, so a double click on them does not close the
        // panel.
        if (!item->data(0, Qt::UserRole).toString().isEmpty())
            endSheet(1);
    });
    // Typing makes the link the typed address.
    connect(m_address, &QLineEdit::textEdited, m_targets, &QTreeWidget::clearSelection);
    // The sheet's return code is 1 for a chosen link and 0 for a cancel; presentPanelWithLink acts
    // on that difference.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { endSheet(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { endSheet(0); });
}

void RWLinkPanel::fillTargets()
{
    const std::shared_ptr<RWAbstractPlugin> plugin = m_plugin.lock();
    const RWDocumentPtr document = plugin ? plugin->document() : nullptr;
    // Without a plug-in or its document there is nothing to list, so the tree is hidden and the
    // address field alone remains.
    m_targets->setVisible(bool(document));
    if (!document)
        return;
    QTreeWidgetItem *pages = groupItem(m_targets, tr("Pages"));
    for (const RWPagePtr &page : document->pages()) {
        const QString title = page->title().isEmpty() ? tr("Untitled page") : page->title();
        auto *item = new QTreeWidgetItem(pages, {title, RMHTML::publishedPathOfPage(*page)});
        item->setData(0, Qt::UserRole, QStringLiteral("rw://page.") + page->uniqueID());
    }
    // No heading appears when the site has no resources at all.
    if (const RWSiteFolderPtr resources = document->resources();
        resources && !resources->children().isEmpty())
        addResources(groupItem(m_targets, tr("Resources")), *resources);
    m_targets->expandAll();
    m_targets->header()->resizeSections(QHeaderView::ResizeToContents);
}

void RWLinkPanel::addResources(QTreeWidgetItem *parent, const RWSiteFolder &folder)
{
    const std::shared_ptr<RWAbstractPlugin> plugin = m_plugin.lock();
    const RWDocumentPtr document = plugin ? plugin->document() : nullptr;
    for (const ObjectPtr &child : folder.children()) {
        if (const auto resource = std::dynamic_pointer_cast<RWSiteResource>(child)) {
            // For display only: a resource without a published path still gets a row and can be
            // chosen.
            const QString published =
                document
                    ? RMHTML::publishedPathOfResource(*document, resource->identifier()).value_or(QString())
                    : QString();
            auto *item = new QTreeWidgetItem(parent, {resource->name(), published});
            item->setData(0, Qt::UserRole, QStringLiteral("rw://resource.") + resource->identifier());
            item->setData(0, IsResourceRole, true);
        } else if (const auto sub = std::dynamic_pointer_cast<RWSiteFolder>(child)) {
            auto *item = new QTreeWidgetItem(parent, {sub->name()});
            // A sub-folder groups its rows like a heading: it cannot be selected and has no
            // address. Its contents go below it by recursion, keeping the display order.
            item->setFlags(Qt::ItemIsEnabled);
            addResources(item, *sub);
        }
    }
}

QTreeWidgetItem *RWLinkPanel::itemForLink(const RWLink &link) const
{
    if (link.href().isEmpty())
        return nullptr;
    const std::shared_ptr<RWAbstractPlugin> plugin = m_plugin.lock();
    // If the plug-in is gone there is no page to link from, and addresses are worked out without
    // one.
    const RWPagePtr from = plugin ? plugin->page() : nullptr;
    for (QTreeWidgetItemIterator it(m_targets); *it; ++it) {
        const QString href = (*it)->data(0, Qt::UserRole).toString();
        // Headings and folders are passed over.
        if (href.isEmpty())
            continue;
        // The address the plug-in's page links to the target by stands for it too.
        if (href == link.href() || RMHTML::addressOfLink(RWLink(href, true), from) == link.href())
            return *it;
    }
    return nullptr;
}

// Fills the field by setText, which does not emit textEdited; the connection that clears the
// selection on typing therefore stays quiet and the row remains selected.
void RWLinkPanel::targetSelected()
{
    const QList<QTreeWidgetItem *> selected = m_targets->selectedItems();
    // Typing clears the selection and so ends up here; returning early keeps what the user has
    // just typed.
    if (selected.isEmpty())
        return;
    const QString href = selected.first()->data(0, Qt::UserRole).toString();
    const std::shared_ptr<RWAbstractPlugin> plugin = m_plugin.lock();
    // The field shows where the link leads from the plug-in's page.
    m_address->setText(
        RMHTML::addressOfLink(RWLink(href, true), plugin ? plugin->page() : nullptr).value_or(QString()));
}

void RWLinkPanel::presentPanelWithLink(const RWLink &link, QWidget *parent)
{
    // Kept because chosenLink takes the target from it, and the name too when an address is typed.
    m_link = link;
    // Cleared before the link's text is set. If a row matches, selecting it below replaces that
    // text with the row's address through targetSelected; otherwise the text stays, selected and
    // ready to be overwritten.
    m_targets->clearSelection();
    m_address->setText(link.href());
    if (QTreeWidgetItem *item = itemForLink(link)) {
        m_targets->setCurrentItem(item);
        m_targets->scrollToItem(item);
        m_targets->setFocus();
    } else {
        m_address->selectAll();
        m_address->setFocus();
    }
    beginSheet(parent, [this](int returnCode) {
        // The delegate may open another panel from its call: this one goes once it is done.
        deleteLater();
        // A cancel is not reported to the delegate.
        if (returnCode != 1)
            return;
        // The delegate may have gone while the panel was open; the choice is then dropped.
        if (const std::shared_ptr<RWLinkPanelDelegate> delegate = m_delegate.lock())
            delegate->panelCompletedWithLink(chosenLink());
    });
}

RWLink RWLinkPanel::chosenLink() const
{
    const QList<QTreeWidgetItem *> selected = m_targets->selectedItems();
    const QString href = selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
    RWLink link;
    if (!href.isEmpty()) {
        link = RWLink(href, true);
        link.setName(selected.first()->text(0));
        // Page rows never set this role, and an unset value reads as false, so only resources
        // become assets.
        link.setAsset(selected.first()->data(0, IsResourceRole).toBool());
    } else {
        link = RWLink(m_address->text().trimmed(), false);
        link.setName(m_link.name());
    }
    // The panel offers no choice of target, so the original link's is carried over in both cases.
    link.setTarget(m_link.target());
    return link;
}
