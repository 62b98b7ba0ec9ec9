#include "ZNTVantoryCustomizerWindowController.h"

#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Source/ZNTVantory.h"

#include "ui_ZNTVantoryCustomizerWindow.h"

#include <QFile>
#include <QTimer>

ZNTVantoryCustomizerWindowController::ZNTVantoryCustomizerWindowController(
    std::shared_ptr<ZNTVantory> parentPlugin, const QString &windowNibName, QWidget *parent)
    : ZNTVantoryWindowController(std::move(parentPlugin), windowNibName, parent)
{
    // A run still under way when the sheet ends must not end a later showing.
    connect(this, &Sheet::sheetEnded, this, [this] {
        ++m_run;
        m_gettingCSS = false;
    });
}

ZNTVantoryCustomizerWindowController::~ZNTVantoryCustomizerWindowController() = default;

ZNTVantoryCustomizerWindowController *ZNTVantoryCustomizerWindowController::showCustomizer(
    QPointer<ZNTVantoryCustomizerWindowController> &field, const std::shared_ptr<ZNTVantory> &plugin,
    const std::function<void(const QString &css)> &replaceCSS, QWidget *parent)
{
    if (!field)
        field = new ZNTVantoryCustomizerWindowController(plugin, WindowNibName, parent);
    field->setCssString(QString());
    QPointer<ZNTVantoryCustomizerWindowController> controller = field;
    field->beginSheet(Sheet::mainWindow(), [controller, replaceCSS](int returnCode) {
        if (returnCode == 1 && controller && replaceCSS)
            replaceCSS(controller->cssString());
    });
    // The page is kept between showings, unless its process ended: then it loads again.
    if (field && field->webView() && !field->webView()->failureReason().isEmpty())
        field->webView()->reload();
    return field;
}

QUrl ZNTVantoryCustomizerWindowController::customizerURL()
{
    const QString address = ZNTVantory::bundle().objectForInfoDictionaryKey(CustomizerURLKey).toString();
    return QUrl(address, QUrl::StrictMode);
}

QString ZNTVantoryCustomizerWindowController::cssString() const
{
    QMutexLocker lock(&m_cssMutex);
    return m_cssString;
}

void ZNTVantoryCustomizerWindowController::setCssString(const QString &css)
{
    QMutexLocker lock(&m_cssMutex);
    m_cssString = css;
}

void ZNTVantoryCustomizerWindowController::loadWindow()
{
    m_ui = std::make_unique<Ui::ZNTVantoryCustomizerWindow>();
    m_ui->setupUi(this);
    m_getCSSButton = m_ui->getCSSButton;
    m_minifyCSSButton = m_ui->minifyCSSButton;
    setWebView(m_ui->webView);
    connect(m_ui->getCSSButton, &QPushButton::clicked, this, [this] { getCSS(); });
    connect(m_ui->openInBrowserButton, &QPushButton::clicked, this, [this] { openInBrowser(); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, [this] { hideWindow(); });
}

void ZNTVantoryCustomizerWindowController::windowDidLoad()
{
    ZNTVantoryWindowController::windowDidLoad();
    m_getCSSButton->setEnabled(false);

    QFile styleSheet(
        ZNTVantory::bundle().pathForResource(QStringLiteral("customizer"), QStringLiteral("css")));
    if (styleSheet.open(QIODevice::ReadOnly))
        webView()->setUserStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    else
        Log::write(QStringLiteral("Vantory: the customizer style sheet is missing"));

    webView()->addLoadFinishedCallback(this, [this](bool ok) { webViewDidFinishLoad(ok); });
    const QUrl url = customizerURL();
    if (!url.isValid() || url.isEmpty()) {
        Log::write(QStringLiteral("Vantory: no valid customizer address under %1").arg(CustomizerURLKey));
        return;
    }
    // The customizer's site, and no other.
    allowPages({url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)});
    webView()->loadURL(url);
}

void ZNTVantoryCustomizerWindowController::webViewDidFinishLoad(bool ok)
{
    // Once enabled the button stays so, whatever later loads in the page do.
    if (ok && m_getCSSButton)
        m_getCSSButton->setEnabled(true);
}

void ZNTVantoryCustomizerWindowController::openInBrowser()
{
    ZNTVantory::openURL(customizerURL().toString());
    hideWindow();
}

void ZNTVantoryCustomizerWindowController::getCSS()
{
    window();
    if (m_gettingCSS || !webView())
        return;
    m_gettingCSS = true;
    const quint64 run = m_run;
    const bool minify = m_minifyCSSButton->checkState() != Qt::Unchecked;
    WebView *view = webView();
    view->evaluateJavaScript(QStringLiteral("$('input[name=\"minify\"]').prop('checked', %1)")
                                 .arg(minify ? QStringLiteral("true") : QStringLiteral("false")));
    view->evaluateJavaScript(QStringLiteral("$('a[download=\"uikit.css\"]').click();"));
    // The page's scripts run in their own process: the wait lets the event loop carry on
    // instead of blocking it, and the scripts queued above run before the read.
    QPointer<ZNTVantoryCustomizerWindowController> self(this);
    QTimer::singleShot(CSSWaitMs, this, [self, run] {
        if (!self || !self->webView())
            return;
        self->webView()->evaluateJavaScript(QStringLiteral("$('#modal textarea').val()"),
                                            [self, run](const QVariant &result) {
                                                if (self)
                                                    self->takeCSS(result.toString(), run);
                                            });
    });
}

void ZNTVantoryCustomizerWindowController::takeCSS(const QString &css, quint64 run)
{
    if (run != m_run)
        return;
    m_gettingCSS = false;
    setCssString(css);
    emit cssTaken(css);
    if (!css.isEmpty())
        endSheet(1);
}
