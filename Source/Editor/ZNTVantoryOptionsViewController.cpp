/*
 * Builds the options form, fills in version and credits, and answers its button and links. The
 * factory method makes the controller and loads the form at once; view() loads it again if the
 * widget was deleted meanwhile. Guarded pointers to the view and its outlets turn null when the
 * widgets go, so they show whether a form exists. Addresses from the credits and from the page's
 * settings both leave through the plug-in's openURL.
 */
#include "ZNTVantoryOptionsViewController.h"

#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/Widgets/NibLoading.h"
#include "Source/ZNTVantory.h"

#include "ui_ZNTVantoryOptionsView.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

std::shared_ptr<ZNTVantoryOptionsViewController>
ZNTVantoryOptionsViewController::initWithRepresentedObject(std::shared_ptr<ZNTVantory> plugin)
{
    if (!plugin)
        return nullptr;
    // The Private argument lets make_shared reach a public constructor that code outside the class
    // cannot call by name.
    auto controller = std::make_shared<ZNTVantoryOptionsViewController>(Private(), std::move(plugin));
    controller->loadView();
    return controller;
}

ZNTVantoryOptionsViewController::ZNTVantoryOptionsViewController(Private, std::shared_ptr<ZNTVantory> plugin)
    : m_representedObject(std::move(plugin))
{}

ZNTVantoryOptionsViewController::~ZNTVantoryOptionsViewController()
{
    m_appVersionLabel.clear();
    m_creditsTextView.clear();
    m_deployedPageButton.clear();
    // The view has no parent at first, so the controller deletes it; if its holder already did,
    // the guarded pointer is null and the delete does nothing.
    delete m_view.data();
}

QWidget *ZNTVantoryOptionsViewController::view()
{
    if (!m_view)
        loadView();
    return m_view;
}

QLabel *ZNTVantoryOptionsViewController::appVersionLabel() const
{
    return m_appVersionLabel;
}

QTextBrowser *ZNTVantoryOptionsViewController::creditsTextView() const
{
    return m_creditsTextView;
}

QPushButton *ZNTVantoryOptionsViewController::deployedPageButton() const
{
    return m_deployedPageButton;
}

// Each call makes a new form and points the outlets at it, so it must run only when no view is
// left. The outlets are set before awakeFromNib(), which fills them.
void ZNTVantoryOptionsViewController::loadView()
{
    auto *view = new QWidget;
    m_ui = std::make_unique<Ui::ZNTVantoryOptionsView>();
    m_ui->setupUi(view);
    m_view = view;
    m_appVersionLabel = m_ui->appVersionLabel;
    m_creditsTextView = m_ui->creditsTextView;
    m_deployedPageButton = m_ui->deployedPageButton;

    // The view goes before the controller, so the connections never outlive it.
    QObject::connect(m_deployedPageButton, &QPushButton::clicked, view,
                     [this, button = m_deployedPageButton.data()] { checkDeployedPage(button); });
    // Links in the credits go through the plug-in, which opens only web and mail addresses.
    QObject::connect(m_creditsTextView, &QTextBrowser::anchorClicked, view,
                     [](const QUrl &url) { ZNTVantory::openURL(url.toString()); });

    NibLoading::awakeFromNib(view);
    awakeFromNib();
}

void ZNTVantoryOptionsViewController::awakeFromNib()
{
    if (m_appVersionLabel)
        m_appVersionLabel->setText(ZNTVantory::versionString(true));
    if (!m_creditsTextView)
        return;
    const QString credits = ZNTVantory::bundle().pathForResource(CreditsName, CreditsType);
    // Without the credits the text view keeps the form's text.
    if (!readRichTextDocument(credits, m_creditsTextView))
        Log::write(QStringLiteral("Vantory: cannot read the credits %1.%2").arg(CreditsName, CreditsType));
}

// Checks in two steps: an unpublished page, or a controller without panels, gets the alert, while
// a published page without a usable address only gets a log entry.
void ZNTVantoryOptionsViewController::checkDeployedPage(QObject *sender)
{
    Q_UNUSED(sender);
    const DictionaryPtr panels = m_representedObject ? m_representedObject->panels() : nullptr;
    // Set when the first site export of the page ended; any stored value counts.
    const bool published = panels && !panels->valueForKeyPath(QStringLiteral("RW.pagePublished")).isNull();
    if (!published) {
        Alert::localized(QStringLiteral("DeployedPageCheckNotAvailableTitle"),
                         QStringLiteral("DeployedPageCheckNotAvailableMessage"))
            .runModal();
        return;
    }
    const Value address = panels->valueForKeyPath(QStringLiteral("JSON.settings.general.checklistURL"));
    if (!address.isString() || address.toString().trimmed().isEmpty()) {
        Log::write(QStringLiteral("Vantory: the published page has no checklist address"));
        return;
    }
    ZNTVantory::openURL(address.toString());
}

bool ZNTVantoryOptionsViewController::readRichTextDocument(const QString &path, QTextBrowser *view)
{
    if (path.isEmpty() || !view)
        return false;
    // For a folder "Credits.rtfd" the text is read from "Credits.rtfd/TXT.html" and the folder
    // itself is searched for images; for a single file it is the folder around it.
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QFile file(info.isDir() ? folder + QStringLiteral("/TXT.html") : info.absoluteFilePath());
    // Opening comes before any change to the view, so a failure leaves the old text and search
    // paths in place.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(file.readAll());
    // Attachments are named relative to the document.
    view->setSearchPaths({folder});
    view->setHtml(html);
    return true;
}
