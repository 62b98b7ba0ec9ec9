#pragma once
// The shop plug-in object: one per shop page. It owns the page's catalogue and settings
// tree, signals edits to the host, makes the page's two views on first request and offers
// the class-level services (bundle, open documents' plug-ins, version text, addresses).

#include "Host/RWAbstractPlugin.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/ValueTransformer.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Bundle;
class KeyedArchiver;
class KeyedUnarchiver;
class KeyPathObserver;
class ViewController;
struct Notification;

// The feed client's side that the plug-in core and the editor's news tab call; the services
// library supplies the client (ZNTVantoryNotificationManager) through
// ZNTVantory::setNotificationManagerFactory.
class ZNTVantoryFeedClient {
public:
    virtual ~ZNTVantoryFeedClient() = default;
    virtual void postChecklistAvailableNotification(const QString &checklistURL) = 0;
    // The news tab: the badge's count, the news page's address ("HTML"), and marking what
    // was delivered as seen when the tab is shown.
    virtual Value unreadCount() const { return Value(0); }
    virtual QUrl feedURLWithFormat(const QString &format) const
    {
        Q_UNUSED(format);
        return {};
    }
    virtual void updateLastShownNotificationID() {}
};

class ZNTVantory final : public RWAbstractPlugin {
    struct Private {
        explicit Private() = default;
    };

public:
    // Export parameters handed over by the host ("mode", "path", "filesfoldername", ...).
    using ExportParameters = DictionaryPtr;
    using ContentViewControllerFactory = std::function<std::shared_ptr<ViewController>(
        const std::shared_ptr<ZNTVantory> &plugin, bool forceValid)>;
    using OptionsViewControllerFactory =
        std::function<std::shared_ptr<ViewController>(const std::shared_ptr<ZNTVantory> &plugin)>;
    using NotificationManagerFactory =
        std::function<std::shared_ptr<ZNTVantoryFeedClient>(ZNTVantory &plugin)>;
    using TransformerFactory = std::function<ValueTransformerPtr()>;

    // One settings dictionary observed for the generated panels and the keys observed on it.
    // The dictionary is referred to without being kept alive.
    struct PanelObservation {
        std::weak_ptr<Dictionary> dictionary;
        const Dictionary *identity = nullptr;
        QStringList keys;
    };

    static inline const QString ClassName = QStringLiteral("ZNTVantory");

    explicit ZNTVantory(Private);
    // dealloc: unloads when that has not happened yet.
    ~ZNTVantory() override;

    QString className() const override { return ClassName; }
    Value value(const QString &key) const override;
    void setValue(const Value &value, const QString &key) override;

    // Properties.
    bool isPluginLoaded() const { return m_isPluginLoaded; }
    ArrayPtr products() const { return m_products; }
    void setProducts(const ArrayPtr &products);
    DictionaryPtr panels() const { return m_panels; }
    void setPanels(const DictionaryPtr &panels);
    std::shared_ptr<ZNTVantoryFeedClient> sharedNotificationManager() const
    {
        return m_sharedNotificationManager;
    }
    void setSharedNotificationManager(const std::shared_ptr<ZNTVantoryFeedClient> &manager);
    bool isValidInstance() const { return m_isValidInstance; }
    void setIsValidInstance(bool valid);

    // Fields other parts read.
    // The editor's and the options view's controllers (ZNTVantoryContentViewController and
    // ZNTVantoryOptionsViewController; cast with std::dynamic_pointer_cast); none until first
    // requested and after unload.
    std::shared_ptr<ViewController> contentViewController() const { return m_contentViewController; }
    std::shared_ptr<ViewController> optionsViewController() const { return m_optionsViewController; }
    bool openingSaving() const { return m_openingSaving; }
    const std::vector<PanelObservation> &panelsVisibleKeys() const { return m_panelsVisibleKeys; }
    bool isUnloaded() const { return m_unloaded; }

    // Instance operations.
    QWidget *optionsAndConfigurationView() override;
    QWidget *userInteractionAndEditingView() override;
    std::optional<QString> loadTemplateWithName(const QString &name) const;
    std::optional<QString> contentHTML(const ExportParameters &params) override;
    std::optional<QString> sidebarHTML(const ExportParameters &params) override;
    std::optional<QString> pageContentHeaders(const ExportParameters &params) override;
    std::optional<QString> pageContentPrefix(const ExportParameters &params) override;
    QStringList extraFilesNeededInExportFolder(const ExportParameters &params) override;
    void pluginWasSelected() override;
    void cancelExport() override;
    void documentWasLoaded() override;
    quint64 normaliseImages() override;
    QString overrideFileExtension() const override;
    QString shortName() const override;
    QString defaultFolderName() const override;
    // Passes the page-changed signal to the host once the plug-in is selected.
    void broadcastPluginChanged() override;
    void siteExportDidStart(const Notification &notification);
    void siteExportDidEnd(const Notification &notification);
    void pageExportDidStart(const Notification &notification);
    void pageExportDidEnd(const Notification &notification);
    void didSwitchTabs(const Notification &notification);
    static QStringList visibleKeys();
    void observeVisibleKeys();
    void stopObservingVisibleKeys();
    void observeValueForKeyPath(const QString &keyPath, const Observable *object);
    void finishSetup();
    void encodeWithCoder(KeyedArchiver &coder) const override;
    // The decoded plug-in, or none when the page is refused (a newer layout).
    static std::shared_ptr<ZNTVantory> initWithCoder(KeyedUnarchiver &coder);
    // A new page's plug-in, set up.
    static std::shared_ptr<ZNTVantory> init();
    void unloadPluginOnDocumentClose() override;
    bool isSKUUnique(const QString &sku) const;
    bool isCouponCodeUnique(const QString &couponCode) const;
    QString duplicateSKUWithString(const QString &sku) const;
    // The first of code-2, code-3, ... that no cost of the page uses, as for SKUs.
    QString duplicateCouponCodeWithString(const QString &couponCode) const;
    std::optional<QString> htmlForAttributedString(const StyledText &text, const ExportParameters &params);
    std::shared_ptr<RWAbstractPlugin> pluginForStyledTextView(QObject *view) override;

    // Panel registry: observe `key` on a generated panel's settings dictionary; every change
    // signals the page changed. Recorded in panelsVisibleKeys for unload.
    void observePanelKey(const DictionaryPtr &dictionary, const QString &key);

    // Class-level operations.
    // The class-level export hook: the folders to copy into the site; none while no writing
    // export has run in the process. (C++ cannot overload it with the instance hook.)
    static std::optional<QStringList> classExtraFilesNeededInExportFolder(const ExportParameters &params);
    static qint64 nextId();
    static void setHighestID(const Value &highest);
    static Bundle &bundle();
    static QList<ObjectPtr> documentList();
    static QList<ObjectPtr> pluginListForClass(const QString &className);
    static void openURL(const QString &address);
    static bool glimraAvailable();
    static QString versionString(bool withName);
    static QString userEmailAddress();
    static bool initializeClass(const Value &host);
    static QList<RWAbstractPluginPtr> pluginsAvailable();
    static QString pluginName();
    static QString pluginAuthor();
    static QImage pluginIcon();
    static QString pluginDescription();

    // Registers the class with the host and in the class registry (decoder included).
    static void registerPluginClass();

    // Hooks the editor and services libraries set; the core links no widgets.
    static void setContentViewControllerFactory(ContentViewControllerFactory factory);
    static void setOptionsViewControllerFactory(OptionsViewControllerFactory factory);
    static void setNotificationManagerFactory(NotificationManagerFactory factory);
    static void setHexColorTransformerFactory(TransformerFactory factory);

private:
    void setEditorFlags(const QString &prefix, const QString &editorType);
    void stopObservingPanelKeys();

    bool m_isPluginLoaded = false;
    ArrayPtr m_products;
    DictionaryPtr m_panels;
    std::shared_ptr<ZNTVantoryFeedClient> m_sharedNotificationManager;
    bool m_isValidInstance = false;
    std::shared_ptr<ViewController> m_contentViewController;
    std::shared_ptr<ViewController> m_optionsViewController;
    bool m_openingSaving = false;
    std::vector<PanelObservation> m_panelsVisibleKeys;
    std::vector<std::unique_ptr<KeyPathObserver>> m_visibleKeyObservers;
    bool m_unloaded = false;
};

using ZNTVantoryPtr = std::shared_ptr<ZNTVantory>;
