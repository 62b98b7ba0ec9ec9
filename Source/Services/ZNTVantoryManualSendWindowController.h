#pragma once
// The manual send sheet: asks the published shop page to e-mail a buyer the download link of
// the selected version again, authenticated by a digest of the shop's S3 secret key, and
// shows the outcome in its log.

#include "Platform/Dictionary.h"
#include "Source/Editor/ZNTVantoryWindowController.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class HttpClient;
struct HttpResponse;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace Ui {
class ZNTVantoryManualSendWindow;
}

class ZNTVantoryManualSendWindowController final : public ZNTVantoryWindowController {
    Q_OBJECT
public:
    // The version the send is for (the first selected one of the editor's version list);
    // none when nothing is selected.
    using SelectedVersionProvider = std::function<DictionaryPtr()>;

    static inline const QString WindowNibName = QStringLiteral("ZNTVantoryManualSendWindow");
    // The deadline of the whole request, however slowly the server answers.
    static constexpr int RequestTimeoutMs = 15000;

    ZNTVantoryManualSendWindowController(std::shared_ptr<ZNTVantory> parentPlugin,
                                         const QString &windowNibName, QWidget *parent = nullptr);
    ~ZNTVantoryManualSendWindowController() override;

    // The content view's showManualSend: creates the controller in `field` at first use and
    // begins its sheet on the host's main window; the completion does nothing.
    static ZNTVantoryManualSendWindowController *
    showManualSend(QPointer<ZNTVantoryManualSendWindowController> &field,
                   const std::shared_ptr<ZNTVantory> &plugin, const SelectedVersionProvider &selectedVersion,
                   QWidget *parent = nullptr);

    void setSelectedVersionProvider(SelectedVersionProvider provider)
    {
        m_selectedVersion = std::move(provider);
    }
    // The HTTP client the requests go through; the shared one when none is given. Not owned.
    void setHttpClient(HttpClient *client) { m_httpClient = client; }
    void setRequestTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    QLineEdit *customerEmailTextField() const { return m_customerEmailTextField; }
    QPushButton *sendButton() const { return m_sendButton; }
    QProgressBar *sendProgressIndicator() const { return m_sendProgressIndicator; }
    bool isSending() const { return m_sending; }

    void sendDigitalDelivery();
    void clearLogAndHideWindow();

    // The request's pieces, shared with the back end's check.
    static QString authDigest(const QString &secretKey, const QString &email, const QString &sku);
    static QByteArray formEncoded(const QString &text);
    static QByteArray requestBody(const QString &secretKey, const QString &email, const QString &sku);
    // The plain text of an HTML answer; nothing the page refers to is loaded.
    static QString plainTextForHTML(const QString &html);

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    void logError(const QString &key);
    void requestFinished(const HttpResponse &response);

    std::unique_ptr<Ui::ZNTVantoryManualSendWindow> m_ui;
    // Outlets: children of the window.
    QLineEdit *m_customerEmailTextField = nullptr;
    QPushButton *m_sendButton = nullptr;
    QProgressBar *m_sendProgressIndicator = nullptr;
    SelectedVersionProvider m_selectedVersion;
    HttpClient *m_httpClient = nullptr;
    bool m_sending = false;
    int m_timeoutMs = RequestTimeoutMs;
};
