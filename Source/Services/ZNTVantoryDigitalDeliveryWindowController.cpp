#include "ZNTVantoryDigitalDeliveryWindowController.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Source/JSONWriter.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "ui_ZNTVantoryDigitalDeliveryWindow.h"

#include <QFile>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <utility>

namespace {

const QString AccessKeyPath = QStringLiteral("PHP.config.VT_AMAZON_S3_ACCESS_KEY");
const QString SecretKeyPath = QStringLiteral("PHP.config.VT_AMAZON_S3_SECRET_KEY");

Value valueForJSON(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return Value(json.toBool());
    case QJsonValue::Double: {
        // Whole numbers stay integers, as the archive and the writer keep them.
        const qint64 whole = json.toInteger(0);
        if (whole == json.toInteger(1))
            return Value(static_cast<long long>(whole));
        return Value(json.toDouble());
    }
    case QJsonValue::String:
        return Value(json.toString());
    case QJsonValue::Array: {
        const ArrayPtr array = Array::create();
        for (const QJsonValue &item : json.toArray())
            array->append(valueForJSON(item));
        return Value(array);
    }
    case QJsonValue::Object: {
        const DictionaryPtr dictionary = Dictionary::create();
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            dictionary->setValue(valueForJSON(it.value()), it.key());
        return Value(dictionary);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return Value();
}

// The dictionary under `key`, created (or put in place of a value of another kind) when missing.
DictionaryPtr childDictionary(const DictionaryPtr &parent, const QString &key)
{
    DictionaryPtr child = parent->dictionary(key);
    if (!child) {
        child = Dictionary::create();
        parent->setValue(Value(child), key);
    }
    return child;
}

} // namespace

ZNTVantoryDigitalDeliveryWindowController::ZNTVantoryDigitalDeliveryWindowController(
    std::shared_ptr<ZNTVantory> parentPlugin, const QString &windowNibName, QWidget *parent)
    : ZNTVantoryWindowController(std::move(parentPlugin), windowNibName, parent)
{
    // A page answer still under way when the sheet ends must not end a later showing, and the
    // empty page loaded after the end must not start the picker.
    connect(this, &Sheet::sheetEnded, this, [this] {
        ++m_run;
        m_takingFiles = false;
        m_pendingHTML.reset();
        m_version.reset();
    });
}

ZNTVantoryDigitalDeliveryWindowController::~ZNTVantoryDigitalDeliveryWindowController() = default;

ZNTVantoryDigitalDeliveryWindowController *ZNTVantoryDigitalDeliveryWindowController::showDigitalDelivery(
    QPointer<ZNTVantoryDigitalDeliveryWindowController> &field, const std::shared_ptr<ZNTVantory> &plugin,
    const SelectedVersionProvider &selectedVersion, QWidget *parent)
{
    if (!selectedVersion || !selectedVersion())
        return field;
    if (!field)
        field = new ZNTVantoryDigitalDeliveryWindowController(plugin, WindowNibName, parent);
    field->setSelectedVersionProvider(selectedVersion);
    QPointer<ZNTVantoryDigitalDeliveryWindowController> controller = field;
    field->beginSheet(Sheet::mainWindow(), [controller](int) {
        if (controller)
            controller->loadEmptyPage();
    });
    // A scripted presenter may have ended the sheet already.
    if (field->isSheetOpen())
        field->loadS3FilePicker();
    return field;
}

bool ZNTVantoryDigitalDeliveryWindowController::isSelectorExcludedFromWebScript(const QString &selector)
{
    return selector != EnableButtonOperation;
}

bool ZNTVantoryDigitalDeliveryWindowController::isKeyExcludedFromWebScript(const QString &name)
{
    Q_UNUSED(name);
    return true;
}

QString ZNTVantoryDigitalDeliveryWindowController::consoleURL()
{
    return ZNTVantory::bundle().objectForInfoDictionaryKey(ConsoleURLKey).toString();
}

void ZNTVantoryDigitalDeliveryWindowController::loadWindow()
{
    m_ui = std::make_unique<Ui::ZNTVantoryDigitalDeliveryWindow>();
    m_ui->setupUi(this);
    m_useSelectedFilesButton = m_ui->useSelectedFilesButton;
    setWebView(m_ui->webView);
    connect(m_ui->useSelectedFilesButton, &QPushButton::clicked, this, [this] { useSelectedFiles(); });
    connect(m_ui->openAWSManagementConsoleButton, &QPushButton::clicked, this,
            [this] { openAWSManagementConsole(); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, [this] { hideWindow(); });
}

void ZNTVantoryDigitalDeliveryWindowController::windowDidLoad()
{
    ZNTVantoryWindowController::windowDidLoad();
    m_useSelectedFilesButton->setEnabled(false);
    // The view's bridge offers the page only what the allow-list lets through.
    QHash<QString, WebView::Operation> operations;
    if (!isSelectorExcludedFromWebScript(EnableButtonOperation)) {
        QPointer<ZNTVantoryDigitalDeliveryWindowController> self(this);
        operations.insert(EnableButtonOperation, [self](const QVariantList &) {
            if (self)
                self->enableUseSelectedFilesButton();
            return QVariant();
        });
    }
    // The keys go only to the picker page, once per load of it: never to the empty page, nor
    // to any page the view refused to show.
    allowPages({PickerPageURL});
    webView()->setScriptObject(ScriptObjectName, PickerPageURL, operations);
    webView()->setPageStartHook(this, [this](const QUrl &) { startPage(); });
    webView()->addLoadFinishedCallback(this, [this](bool) { webViewDidFinishLoad(); });
    connect(webView()->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                m_viewLoading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
                if (!m_viewLoading)
                    loadPendingPage();
            });
}

void ZNTVantoryDigitalDeliveryWindowController::loadS3FilePicker()
{
    window();
    m_useSelectedFilesButton->setEnabled(false);
    QString html;
    const QString path = ZNTVantory::bundle().pathForResource(QStringLiteral("S3"), QStringLiteral("html"),
                                                              QStringLiteral("DigitalDelivery"));
    QFile file(path);
    if (path.isEmpty()) {
        Log::write(QStringLiteral("Vantory: Error loading S3 file picker: %1")
                       .arg(QStringLiteral("DigitalDelivery/S3.html is missing from the bundle")));
    } else if (!file.open(QIODevice::ReadOnly)) {
        Log::write(QStringLiteral("Vantory: Error loading S3 file picker: %1").arg(file.errorString()));
    } else {
        html = QString::fromUtf8(file.readAll());
    }
    // The web engine can drop a page handed over while another one (the empty page of the
    // last showing) is still loading: the picker then waits for that load to end.
    if (m_viewLoading)
        m_pendingHTML = html;
    else
        loadPage(html);
}

void ZNTVantoryDigitalDeliveryWindowController::loadPage(const QString &html)
{
    // A failed read shows the empty page, which is never started: the button stays disabled.
    webView()->loadHTMLString(html, html.isEmpty() ? QUrl() : PickerPageURL);
}

void ZNTVantoryDigitalDeliveryWindowController::loadPendingPage()
{
    if (m_pendingHTML)
        loadPage(*std::exchange(m_pendingHTML, std::nullopt));
}

void ZNTVantoryDigitalDeliveryWindowController::webViewDidFinishLoad()
{
    // A load ending while the picker waits is the page before it.
    if (m_pendingHTML) {
        m_viewLoading = false;
        loadPendingPage();
    }
}

DictionaryPtr ZNTVantoryDigitalDeliveryWindowController::awsSource(const DictionaryPtr &version)
{
    if (!version)
        return nullptr;
    DictionaryPtr delivery = version->dictionary(QStringLiteral("delivery"));
    if (!delivery) {
        delivery = ZNTVantoryProduct::defaultDelivery();
        version->setValue(Value(delivery), QStringLiteral("delivery"));
    }
    const DictionaryPtr aws =
        childDictionary(childDictionary(delivery, QStringLiteral("sources")), QStringLiteral("AWS"));
    if (!aws->contains(QStringLiteral("buckets")))
        aws->setValue(Value(Array::create()), QStringLiteral("buckets"));
    return aws;
}

std::optional<QByteArray>
ZNTVantoryDigitalDeliveryWindowController::pickerParameters(const DictionaryPtr &panels,
                                                            const Value &selectedFiles, QString *error)
{
    const DictionaryPtr parameters = Dictionary::create();
    if (panels) {
        const Value accessKey = panels->valueForKeyPath(AccessKeyPath);
        if (!accessKey.isNull())
            parameters->setValue(Value(accessKey.toString()), QStringLiteral("accessKey"));
        const Value secretKey = panels->valueForKeyPath(SecretKeyPath);
        if (!secretKey.isNull())
            parameters->setValue(Value(secretKey.toString()), QStringLiteral("secretKey"));
    }
    parameters->setValue(selectedFiles, QStringLiteral("selectedFiles"));
    return JSONWriter::write(Value(parameters), error);
}

std::optional<Value> ZNTVantoryDigitalDeliveryWindowController::parseJSON(const QByteArray &json,
                                                                          QString *error)
{
    // Wrapped in a list, so that a scalar answer parses too; exactly one element must come out.
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + json + QByteArray("]"), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not one JSON value");
        return std::nullopt;
    }
    return valueForJSON(document.array().at(0));
}

void ZNTVantoryDigitalDeliveryWindowController::startPage()
{
    const std::shared_ptr<ZNTVantory> plugin = parentPlugin();
    m_version = m_selectedVersion ? m_selectedVersion() : nullptr;
    const DictionaryPtr aws = awsSource(m_version);
    const Value selectedFiles = aws ? aws->value(QStringLiteral("buckets")) : Value(Array::create());

    QString error;
    // The parameters carry the secret key: neither they nor the script are ever logged.
    const std::optional<QByteArray> json =
        pickerParameters(plugin ? plugin->panels() : nullptr, selectedFiles, &error);
    if (!json)
        Log::write(QStringLiteral("Vantory: Error initializing S3 file picker: %1").arg(error));
    webView()->evaluateJavaScript(
        QStringLiteral("initialize(%1);").arg(QString::fromUtf8(json.value_or("null"))));
    emit pickerStarted();
}

void ZNTVantoryDigitalDeliveryWindowController::enableUseSelectedFilesButton()
{
    if (m_useSelectedFilesButton)
        m_useSelectedFilesButton->setEnabled(true);
}

void ZNTVantoryDigitalDeliveryWindowController::useSelectedFiles()
{
    window();
    if (m_takingFiles)
        return;
    m_takingFiles = true;
    const quint64 run = m_run;
    QPointer<ZNTVantoryDigitalDeliveryWindowController> self(this);
    webView()->evaluateJavaScript(QStringLiteral("getSelectedFiles();"), [self, run](const QVariant &answer) {
        if (self)
            self->takeSelectedFiles(answer, run);
    });
}

void ZNTVantoryDigitalDeliveryWindowController::takeSelectedFiles(const QVariant &answer, quint64 run)
{
    if (run != m_run)
        return;
    m_takingFiles = false;
    QString error;
    const std::optional<Value> files =
        answer.typeId() == QMetaType::QString ? parseJSON(answer.toString().toUtf8(), &error) : std::nullopt;
    if (files) {
        const DictionaryPtr version =
            m_version ? m_version : (m_selectedVersion ? m_selectedVersion() : nullptr);
        if (const DictionaryPtr aws = awsSource(version))
            aws->setValue(*files, QStringLiteral("buckets"));
    } else {
        if (error.isEmpty())
            error = QStringLiteral("the answer is not JSON text");
        Log::write(
            QStringLiteral("Vantory: Error getting selected files from S3 file picker: %1").arg(error));
    }
    if (const std::shared_ptr<ZNTVantory> plugin = parentPlugin())
        plugin->broadcastPluginChanged();
    endSheet(1);
}

void ZNTVantoryDigitalDeliveryWindowController::openAWSManagementConsole()
{
    ZNTVantory::openURL(consoleURL());
    hideWindow();
}
