#pragma once
// The Amazon S3 file picker sheet: runs the bundle's picker page (DigitalDelivery/S3.html) in
// its web view, hands the page the shop's S3 keys and the version's current selection, lets
// the page enable the sheet's button and stores the page's selection, whatever JSON it is,
// under the version's "delivery" → "sources" → "AWS" → "buckets".

#include "Platform/Dictionary.h"
#include "Platform/Value.h"
#include "Source/Editor/ZNTVantoryWindowController.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace Ui {
class ZNTVantoryDigitalDeliveryWindow;
}

class ZNTVantoryDigitalDeliveryWindowController final : public ZNTVantoryWindowController {
    Q_OBJECT
public:
    // The version the files are chosen for (the first selected one of the editor's version
    // list); none when nothing is selected.
    using SelectedVersionProvider = std::function<DictionaryPtr()>;

    static inline const QString WindowNibName = QStringLiteral("ZNTVantoryDigitalDeliveryWindow");
    // The bundle information key of the Amazon Web Services management console's address.
    static inline const QString ConsoleURLKey = QStringLiteral("ZNTAWSConsoleURL");
    // The name the page sees the controller under, and the one operation it may call.
    static inline const QString ScriptObjectName = QStringLiteral("windowController");
    static inline const QString EnableButtonOperation = QStringLiteral("enableUseSelectedFilesButton");
    // The address the picker page is shown under: the one page the sheet's view may show and
    // the origin its script object and the S3 keys are bound to. The name cannot resolve, so
    // no page from elsewhere ever has this origin.
    static inline const QUrl PickerPageURL =
        QUrl(QStringLiteral("https://vantorypro.invalid/DigitalDelivery/S3.html"));

    ZNTVantoryDigitalDeliveryWindowController(std::shared_ptr<ZNTVantory> parentPlugin,
                                              const QString &windowNibName, QWidget *parent = nullptr);
    ~ZNTVantoryDigitalDeliveryWindowController() override;

    // The content view's showDigitalDelivery: creates the controller in `field` at first use,
    // begins its sheet on the host's main window and loads the picker; when the sheet ends,
    // whatever its code, the empty page is loaded. Nothing happens when no version is selected.
    static ZNTVantoryDigitalDeliveryWindowController *
    showDigitalDelivery(QPointer<ZNTVantoryDigitalDeliveryWindowController> &field,
                        const std::shared_ptr<ZNTVantory> &plugin,
                        const SelectedVersionProvider &selectedVersion, QWidget *parent = nullptr);

    void setSelectedVersionProvider(SelectedVersionProvider provider)
    {
        m_selectedVersion = std::move(provider);
    }

    QPushButton *useSelectedFilesButton() const { return m_useSelectedFilesButton; }

    void loadS3FilePicker();
    void useSelectedFiles();
    void openAWSManagementConsole();
    // Called by the page.
    void enableUseSelectedFilesButton();

    // What the page may reach: the one operation above, no property.
    static bool isSelectorExcludedFromWebScript(const QString &selector);
    static bool isKeyExcludedFromWebScript(const QString &name);

    // The version's "sources" → "AWS" → "buckets", each level created where missing (an
    // empty list for "buckets"); answers the "AWS" dictionary.
    static DictionaryPtr awsSource(const DictionaryPtr &version);
    // The page's start parameters (compact JSON): the S3 keys present in the settings and the
    // selection. Nothing, and the reason in *error, when they cannot be written.
    static std::optional<QByteArray> pickerParameters(const DictionaryPtr &panels, const Value &selectedFiles,
                                                      QString *error = nullptr);
    // A JSON text of any kind (an object, a list, a scalar) as a mutable value.
    static std::optional<Value> parseJSON(const QByteArray &json, QString *error = nullptr);
    static QString consoleURL();

signals:
    // The page has been handed its parameters.
    void pickerStarted();

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    void webViewDidFinishLoad();
    void loadPendingPage();
    void loadPage(const QString &html);
    void startPage();
    void takeSelectedFiles(const QVariant &answer, quint64 run);

    std::unique_ptr<Ui::ZNTVantoryDigitalDeliveryWindow> m_ui;
    // Outlet: a child of the window.
    QPushButton *m_useSelectedFilesButton = nullptr;
    SelectedVersionProvider m_selectedVersion;
    // The version the running page was started for.
    DictionaryPtr m_version;
    bool m_viewLoading = false;
    std::optional<QString> m_pendingHTML;
    bool m_takingFiles = false;
    quint64 m_run = 0;
};
