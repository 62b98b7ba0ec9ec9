#include "ZNTVantoryManualSendWindowController.h"

#include "Platform/Bundle.h"
#include "Platform/HttpClient.h"
#include "Source/ZNTVantory.h"

#include "ui_ZNTVantoryManualSendWindow.h"

#include <QCryptographicHash>
#include <QTextDocument>
#include <QUrl>

namespace {

// An HTML answer comes from the network: its images and style sheets stay unloaded.
class PlainTextDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Lone surrogates cannot be written as UTF-8; they are dropped so that the digest and the
// body are made of the same bytes.
QString withoutLoneSurrogates(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (!c.isSurrogate()) {
            out.append(c);
        }
    }
    return out;
}

QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

} // namespace

ZNTVantoryManualSendWindowController::ZNTVantoryManualSendWindowController(
    std::shared_ptr<ZNTVantory> parentPlugin, const QString &windowNibName, QWidget *parent)
    : ZNTVantoryWindowController(std::move(parentPlugin), windowNibName, parent)
{}

ZNTVantoryManualSendWindowController::~ZNTVantoryManualSendWindowController() = default;

ZNTVantoryManualSendWindowController *ZNTVantoryManualSendWindowController::showManualSend(
    QPointer<ZNTVantoryManualSendWindowController> &field, const std::shared_ptr<ZNTVantory> &plugin,
    const SelectedVersionProvider &selectedVersion, QWidget *parent)
{
    if (!field)
        field = new ZNTVantoryManualSendWindowController(plugin, WindowNibName, parent);
    field->setSelectedVersionProvider(selectedVersion);
    field->beginSheet(Sheet::mainWindow(), [](int) {});
    return field;
}

void ZNTVantoryManualSendWindowController::loadWindow()
{
    m_ui = std::make_unique<Ui::ZNTVantoryManualSendWindow>();
    m_ui->setupUi(this);
    m_customerEmailTextField = m_ui->customerEmailTextField;
    m_sendButton = m_ui->sendButton;
    m_sendProgressIndicator = m_ui->sendProgressIndicator;
    setOutputTextView(m_ui->outputTextView);
    connect(m_ui->sendButton, &QPushButton::clicked, this, [this] { sendDigitalDelivery(); });
    connect(m_ui->closeButton, &QPushButton::clicked, this, [this] { clearLogAndHideWindow(); });
}

void ZNTVantoryManualSendWindowController::windowDidLoad()
{
    ZNTVantoryWindowController::windowDidLoad();
    m_sendProgressIndicator->setVisible(false);
}

QString ZNTVantoryManualSendWindowController::authDigest(const QString &secretKey, const QString &email,
                                                         const QString &sku)
{
    const QByteArray joined = withoutLoneSurrogates(secretKey + email + sku).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Md5).toHex());
}

QByteArray ZNTVantoryManualSendWindowController::formEncoded(const QString &text)
{
    // Only the unreserved characters stay as they are; "&", "=" and "+" are encoded too.
    return withoutLoneSurrogates(text).toUtf8().toPercentEncoding();
}

QByteArray ZNTVantoryManualSendWindowController::requestBody(const QString &secretKey, const QString &email,
                                                             const QString &sku)
{
    return QStringLiteral("auth=%1&email=%2&sku=%3")
        .arg(authDigest(secretKey, email, sku), QString::fromLatin1(formEncoded(email)),
             QString::fromLatin1(formEncoded(sku)))
        .toUtf8();
}

QString ZNTVantoryManualSendWindowController::plainTextForHTML(const QString &html)
{
    PlainTextDocument document;
    document.setHtml(html);
    // Images have no text: their placeholders are left out.
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

void ZNTVantoryManualSendWindowController::logError(const QString &key)
{
    log(localized(QStringLiteral("ManualSendErrorPrefix")), true, true);
    log(localized(key), false, true);
}

void ZNTVantoryManualSendWindowController::sendDigitalDelivery()
{
    window();
    if (m_sending)
        return;
    const std::shared_ptr<ZNTVantory> plugin = parentPlugin();
    const DictionaryPtr panels = plugin ? plugin->panels() : nullptr;
    auto setting = [&panels](const QString &keyPath) {
        return panels ? panels->valueForKeyPath(keyPath) : Value();
    };

    // Only a publish stores the page's full address (a preview stores none): without it the
    // request would go to a bare "?send-download" and never reach the shop.
    const QString pageURL = setting(QStringLiteral("JSON.settings.general.pageURL")).toString();
    if (!setting(QStringLiteral("RW.pagePublished")).toBool() || pageURL.isEmpty() ||
        QUrl(pageURL).isRelative()) {
        logError(QStringLiteral("ManualSendErrorPageNotPublished"));
        return;
    }
    const QString email = m_customerEmailTextField->text();
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))) {
        logError(QStringLiteral("ManualSendErrorInvalidEmailAddress"));
        return;
    }
    const QString secretKey = setting(QStringLiteral("PHP.config.VT_AMAZON_S3_SECRET_KEY")).toString();
    if (secretKey.isEmpty()) {
        logError(QStringLiteral("ManualSendErrorMissingAWSCredentials"));
        return;
    }
    const DictionaryPtr version = m_selectedVersion ? m_selectedVersion() : nullptr;
    if (!version) {
        logError(QStringLiteral("ManualSendErrorNoVersionSelected"));
        return;
    }

    log(localized(QStringLiteral("ManualSendConnectingMessage")), false, false);
    const QString sku = version->string(QStringLiteral("SKU"));
    const QByteArray body = requestBody(secretKey, email, sku);
    const QUrl url(QStringLiteral("%1?send-download").arg(pageURL));

    // The access manager gives the request the body's length as its Content-Length.
    m_sendProgressIndicator->setVisible(true);
    m_sending = true;
    m_sendButton->setEnabled(false);
    HttpClient &client = m_httpClient ? *m_httpClient : HttpClient::shared();
    QPointer<ZNTVantoryManualSendWindowController> self(this);
    client.post(
        url, body, QStringLiteral("application/x-www-form-urlencoded"),
        [self](const HttpResponse &response) {
            if (self)
                self->requestFinished(response);
        },
        HttpClient::Limits{std::chrono::milliseconds(m_timeoutMs)});
}

void ZNTVantoryManualSendWindowController::requestFinished(const HttpResponse &response)
{
    m_sending = false;
    const QString body = QString::fromUtf8(response.body);
    // Any answer counts whatever its HTTP status; only a request that got none failed.
    const bool failed = !response.received;

    if (!failed && body == QLatin1String("OK")) {
        log(localized(QStringLiteral("ManualSendRequestSentMessage")), true, false);
    } else {
        log(localized(QStringLiteral("ManualSendErrorPrefix")), true, true);
        const QString text = plainTextForHTML(body);
        if (failed) {
            log(QStringLiteral("%1%2\n").arg(localized(QStringLiteral("ManualSendErrorNotConnected")),
                                             response.error),
                false, true);
            if (response.hostNotFound)
                log(QStringLiteral("Request URL: %1\n").arg(response.url.toString()), false, false);
        } else if (text.isEmpty()) {
            log(localized(QStringLiteral("ManualSendErrorEmptyResult")), false, true);
        } else {
            log(QStringLiteral("%1\n").arg(text), false, true);
        }
    }
    m_sendButton->setEnabled(true);
    m_sendProgressIndicator->setVisible(false);
}

void ZNTVantoryManualSendWindowController::clearLogAndHideWindow()
{
    window();
    outputTextView()->clear();
    // A request still running keeps the button off until its completion: one at a time.
    m_sendButton->setEnabled(!isSending());
    hideWindow();
}
