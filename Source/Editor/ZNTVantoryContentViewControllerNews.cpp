// The editor's news tab: the feed's page, its badge with the unread count, and the feed
// client's notifications that every open editor follows.

#include "ZNTVantoryContentViewController.h"

#include "ZNTVantoryTabView.h"
#include "ZNTVantoryTabViewItem.h"

#include "Source/ZNTVantory.h"

#include "Platform/NotificationCenter.h"
#include "Platform/Widgets/WebView.h"

#include "ui_ZNTVantoryContentView.h"

namespace {

// Ties the tab's selection, its badge and the request to select it to the same tab item.
const QString NewsTipsIdentifier = QStringLiteral("newstips");

// The news page is the feed server's: the tab shows the pages of its site and hands a link
// the author clicks to anywhere else to the desktop's browser.
QList<QUrl> feedSite(const QUrl &feed)
{
    const QString origin = WebView::originOf(feed);
    // A feed without a usable origin gives an empty list instead of a URL made from the word
    // "null".
    if (origin == QLatin1String("null"))
        return {};
    return {QUrl(origin + QLatin1Char('/'))};
}

} // namespace

// The observers and the tab connection are in place before the first load, and the allowed pages
// are set before it too, so the feed's page already loads under them.
void ZNTVantoryContentViewController::connectNewsTab()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("ZNTVantoryUnreadCountChangeNotification"),
                       [this](const Notification &n) { updateUnreadBadge(n); });
    center.addObserver(this, QStringLiteral("ZNTVantoryFeedChangeNotification"),
                       [this](const Notification &n) { updateFeedWebView(n); });
    center.addObserver(this, QStringLiteral("ZNTVantorySelectFeedTabRequestNotification"),
                       [this](const Notification &n) { selectNewsTipsTabItem(n); });

    ZNTVantoryTabView *tabs = m_ui->panelTabView;
    // The index is turned into an item here, and tabView does nothing when there is no item for
    // it.
    connect(tabs, &QTabWidget::currentChanged, this,
            [this, tabs](int index) { tabView(tabs, tabs->item(index)); });

    m_ui->newsTipsWebView->setDrawsBackground(false);
    const std::shared_ptr<ZNTVantoryFeedClient> feed = m_plugin->sharedNotificationManager();
    m_ui->newsTipsWebView->setAllowedPages(
        feedSite(feed ? feed->feedURLWithFormat(QStringLiteral("HTML")) : QUrl()),
        [](const QUrl &url) { ZNTVantory::openURL(url.toString()); });
    loadFeedWebView();
    // A poll may have ended before this editor was made: its count shows at once.
    updateUnreadBadge(Notification{});
}

WebView *ZNTVantoryContentViewController::newsTipsWebView() const
{
    // Null without an interface, so callers have to check.
    return m_ui ? m_ui->newsTipsWebView : nullptr;
}

void ZNTVantoryContentViewController::tabView(ZNTVantoryTabView *tabView,
                                              ZNTVantoryTabViewItem *didSelectTabViewItem)
{
    Q_UNUSED(tabView);
    if (!didSelectTabViewItem || didSelectTabViewItem->identifier() != NewsTipsIdentifier || !m_ui)
        return;
    // Changes of the feed only set this flag. However many arrive before the tab is selected, they
    // cost one reload.
    if (m_feedWebViewNeedsUpdate) {
        m_feedWebViewNeedsUpdate = false;
        m_ui->newsTipsWebView->reload();
    }
    // Done on each selection of the news tab, whether or not the page had to be reloaded.
    if (const std::shared_ptr<ZNTVantoryFeedClient> feed = m_plugin->sharedNotificationManager())
        feed->updateLastShownNotificationID();
}

// The notification's contents are not used: the count is read from the feed client each time,
// which is why connectNewsTab can pass an empty notification.
void ZNTVantoryContentViewController::updateUnreadBadge(const Notification &notification)
{
    Q_UNUSED(notification);
    if (!m_ui)
        return;
    ZNTVantoryTabViewItem *item = m_ui->panelTabView->itemWithIdentifier(NewsTipsIdentifier);
    const std::shared_ptr<ZNTVantoryFeedClient> feed = m_plugin->sharedNotificationManager();
    if (!item || !feed)
        return;
    const qint64 count = feed->unreadCount().toInt();
    // A count of 3 shows "3", while 0 or less clears the badge.
    item->setBadgeString(count < 1 ? QString() : QString::number(count));
}

void ZNTVantoryContentViewController::updateFeedWebView(const Notification &notification)
{
    Q_UNUSED(notification);
    // Nothing is loaded here; tabView reloads the page when the news tab is next selected.
    m_feedWebViewNeedsUpdate = true;
}

void ZNTVantoryContentViewController::loadFeedWebView()
{
    const std::shared_ptr<ZNTVantoryFeedClient> feed = m_plugin->sharedNotificationManager();
    if (!m_ui || !feed)
        return;
    // The same HTML address from which connectNewsTab derives the allowed site.
    m_ui->newsTipsWebView->loadURL(feed->feedURLWithFormat(QStringLiteral("HTML")));
}

void ZNTVantoryContentViewController::selectNewsTipsTabItem(const Notification &notification)
{
    Q_UNUSED(notification);
    // If this changes the current tab, currentChanged leads on to tabView, which does the pending
    // reload and records what was shown.
    selectTab(NewsTipsIdentifier);
}
