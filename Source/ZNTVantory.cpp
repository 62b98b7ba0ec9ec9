/*
 * Implements the plug-in object behind a page: it holds the page's settings and products, builds
 * its views on demand and tells the host when a setting changes. Views, feed client and colour
 * transformer come from factories set by other code, and an unset factory simply leaves that part
 * out. init() creates an object and runs finishSetup(), which starts the observers; their
 * callbacks end in broadcastPluginChanged(), which passes nothing on until the page has been
 * selected. unloadPluginOnDocumentClose() undoes the set-up and also runs from the destructor.
 */
#include "ZNTVantory.h"

#include "ZNTVantoryProduct.h"

#include "Host/RWApplication.h"
#include "Host/RWNotifications.h"
#include "Host/RWPluginClass.h"
#include "Platform/Bundle.h"
#include "Platform/ClassRegistry.h"
#include "Platform/Fonts.h"
#include "Platform/KeyPathObserver.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ViewController.h"
#include "Platform/Workspace.h"

#include <QUrl>

namespace {

const QString kFontFamily = QStringLiteral("FontAwesome");
const QString kHexColorTransformerName = QStringLiteral("ZNTVantoryHexColorValueTransformer");

// One set for the whole process, shared by all plug-in objects. Any member may be empty, so it is
// tested before each call.
struct Factories {
    ZNTVantory::ContentViewControllerFactory contentViewController;
    ZNTVantory::OptionsViewControllerFactory optionsViewController;
    ZNTVantory::NotificationManagerFactory notificationManager;
    ZNTVantory::TransformerFactory hexColorTransformer;
};

// Being a local static, the set is built on first use, so a setter may run at start-up without
// depending on the order in which source files initialise their globals.
Factories &factories()
{
    static Factories f;
    return f;
}

// A missing font file is a packaging error and stops the program, in every build type.
void ZNTActivateFont()
{
    if (Fonts::isFamilyAvailable(kFontFamily))
        return;
    const QString fontURL =
        ZNTVantory::bundle().pathForResource(kFontFamily, QStringLiteral("ttf"), QStringLiteral("Fonts"));
    // Calls Qt's assert handler directly because the Q_ASSERT_X macro compiles to nothing in
    // release builds.
    if (fontURL.isEmpty())
        qt_assert_x("ZNTActivateFont", "fontURL", "source/ZNTVantory", __LINE__);
    QString error;
    // A font that is found but cannot be registered is only logged, and the set-up goes on.
    if (!Fonts::registerFontFile(fontURL, &error))
        Log::write(error);
}

} // namespace

// Products and panels start as empty containers, not null. They become null after unloading, or
// when a setter is given null, which is why readers test m_panels first.
ZNTVantory::ZNTVantory(Private)
    : m_products(Array::create())
    , m_panels(Dictionary::create())
{}

ZNTVantory::~ZNTVantory()
{
    unloadPluginOnDocumentClose();
}

// Gives an empty value, not one wrapping a null pointer, when the panels or products have been
// dropped. Unknown keys also give an empty value.
Value ZNTVantory::value(const QString &key) const
{
    if (key == QLatin1String("panels"))
        return m_panels ? Value(m_panels) : Value();
    if (key == QLatin1String("products"))
        return m_products ? Value(m_products) : Value();
    if (key == QLatin1String("isValidInstance"))
        return m_isValidInstance;
    if (key == QLatin1String("isPluginLoaded"))
        return m_isPluginLoaded;
    if (key == QLatin1String("openingSaving"))
        return m_openingSaving;
    return {};
}

// Accepts fewer keys than value() answers: isPluginLoaded and openingSaving can be read by name
// but not written. Those and unknown keys are ignored without an announcement.
void ZNTVantory::setValue(const Value &value, const QString &key)
{
    if (key == QLatin1String("panels"))
        setPanels(value.toDictionary());
    else if (key == QLatin1String("products"))
        setProducts(value.toArray());
    else if (key == QLatin1String("isValidInstance"))
        setIsValidInstance(value.toBool());
}

void ZNTVantory::setProducts(const ArrayPtr &products)
{
    // Stored before the announcement, so that an observer reading the key in its callback finds
    // the new array.
    m_products = products;
    didChangeValueForKey(QStringLiteral("products"));
}

void ZNTVantory::setPanels(const DictionaryPtr &panels)
{
    m_panels = panels;
    didChangeValueForKey(QStringLiteral("panels"));
}

// A client set here survives a later finishSetup(), which makes one only when there is none.
void ZNTVantory::setSharedNotificationManager(const std::shared_ptr<ZNTVantoryFeedClient> &manager)
{
    m_sharedNotificationManager = manager;
}

void ZNTVantory::setIsValidInstance(bool valid)
{
    m_isValidInstance = valid;
    didChangeValueForKey(QStringLiteral("isValidInstance"));
}

// Builds the controller on the first request and reuses it afterwards. The object must already be
// owned by a shared_ptr, since shared_from_this() is used. After unloading it answers null, so a
// late request cannot bring a controller back.
QWidget *ZNTVantory::optionsAndConfigurationView()
{
    if (m_unloaded)
        return nullptr;
    if (!m_optionsViewController) {
        if (!factories().optionsViewController)
            return nullptr;
        m_optionsViewController =
            factories().optionsViewController(std::static_pointer_cast<ZNTVantory>(shared_from_this()));
    }
    return m_optionsViewController ? m_optionsViewController->view() : nullptr;
}

QWidget *ZNTVantory::userInteractionAndEditingView()
{
    if (m_unloaded)
        return nullptr;
    if (!m_contentViewController) {
        if (!factories().contentViewController)
            return nullptr;
        // The validity flag is handed over only here. A change after the editor is built does not
        // pass through this call again until finishSetup() drops the controller.
        m_contentViewController = factories().contentViewController(
            std::static_pointer_cast<ZNTVantory>(shared_from_this()), m_isValidInstance);
    }
    return m_contentViewController ? m_contentViewController->view() : nullptr;
}

// Opens the gate in broadcastPluginChanged(); setting changes made before this are not reported to
// the host.
void ZNTVantory::pluginWasSelected()
{
    m_isPluginLoaded = true;
}

// Marks pages last exported by an older plug-in version for republishing. With 3 stored and 5 in
// the bundle, the host is told and 5 is written; on the next load 5 >= 5 returns early. A missing
// version counts as 0.
void ZNTVantory::documentWasLoaded()
{
    const Value bundleVersion = bundle().objectForInfoDictionaryKey(QStringLiteral("ZNTExportVersion"));
    const qint64 stored =
        m_panels ? m_panels->valueForKeyPath(QStringLiteral("RW.exportVersion")).toInt() : 0;
    if (stored >= bundleVersion.toInt())
        return;
    // Straight to the host: the page must be republished even before it is selected.
    RWAbstractPlugin::broadcastPluginChanged();
    if (m_panels)
        m_panels->setValueForKeyPath(bundleVersion, QStringLiteral("RW.exportVersion"));
}

// Hides the base class's method of the same name to hold back changes until the page is selected.
// documentWasLoaded() names the base class explicitly to get past this gate.
void ZNTVantory::broadcastPluginChanged()
{
    if (m_isPluginLoaded)
        RWAbstractPlugin::broadcastPluginChanged();
}

void ZNTVantory::didSwitchTabs(const Notification &notification)
{
    Q_UNUSED(notification);
}

// The two editor types at the end are choices; the six flags before them are derived from those
// choices by setEditorFlags().
QStringList ZNTVantory::visibleKeys()
{
    return {QStringLiteral("panels.RW.enableHeaderHTMLEditing"),
            QStringLiteral("panels.RW.enableFooterHTMLEditing"),
            QStringLiteral("panels.RW.enableHeaderMarkdownEditing"),
            QStringLiteral("panels.RW.enableFooterMarkdownEditing"),
            QStringLiteral("panels.RW.enableHeaderStyledTextEditing"),
            QStringLiteral("panels.RW.enableFooterStyledTextEditing"),
            QStringLiteral("panels.RW.headerEditorType"),
            QStringLiteral("panels.RW.footerEditorType")};
}

void ZNTVantory::observeVisibleKeys()
{
    // A second call must not observe twice.
    m_visibleKeyObservers.clear();
    // The callbacks hold a bare pointer to this object, so the observers are kept in its own list
    // and must be cleared before it goes.
    for (const QString &keyPath : visibleKeys()) {
        m_visibleKeyObservers.push_back(std::make_unique<KeyPathObserver>(
            this, keyPath, [this](const QString &changed) { observeValueForKeyPath(changed, this); }));
    }
}

void ZNTVantory::stopObservingVisibleKeys()
{
    m_visibleKeyObservers.clear();
    stopObservingPanelKeys();
}

void ZNTVantory::stopObservingPanelKeys()
{
    for (const PanelObservation &observation : m_panelsVisibleKeys) {
        // Only a weak reference is kept, so a dictionary that has already been freed is skipped;
        // there is nothing left to detach from.
        const DictionaryPtr dictionary = observation.dictionary.lock();
        if (!dictionary)
            continue;
        for (const QString &key : observation.keys)
            dictionary->removeObserver(this, key);
    }
    m_panelsVisibleKeys.clear();
}

// Observes one key of a panel dictionary and records it for stopObservingPanelKeys(). Keys are
// grouped by dictionary: two keys of the same one share a single entry. A null dictionary or empty
// key is ignored.
void ZNTVantory::observePanelKey(const DictionaryPtr &dictionary, const QString &key)
{
    if (!dictionary || key.isEmpty())
        return;
    const Dictionary *identity = dictionary.get();
    auto it = std::find_if(m_panelsVisibleKeys.begin(), m_panelsVisibleKeys.end(),
                           [&](const PanelObservation &o) { return o.identity == identity; });
    // A freed dictionary's address may be reused by a new one: its entry starts over.
    if (it != m_panelsVisibleKeys.end() && it->dictionary.expired()) {
        m_panelsVisibleKeys.erase(it);
        it = m_panelsVisibleKeys.end();
    }
    if (it == m_panelsVisibleKeys.end()) {
        m_panelsVisibleKeys.push_back({dictionary, identity, {}});
        it = std::prev(m_panelsVisibleKeys.end());
    }
    // Captures the bare address, not the shared pointer: a dictionary whose own observer list held
    // a shared pointer to it would never be freed. The address serves for identity only and is not
    // dereferenced.
    dictionary->addObserver(
        this, key, [this, identity](const QString &changed) { observeValueForKeyPath(changed, identity); });
    it->keys.append(key);
}

// Turns a choice of editor into three flags of which at most one is true. For "Header" and
// "Markdown", enableHeaderMarkdownEditing becomes true and the HTML and StyledText flags false; an
// unknown type clears all three. The flags are observed too, but their paths are not editor type
// paths, so the resulting callbacks do not set flags again.
void ZNTVantory::setEditorFlags(const QString &prefix, const QString &editorType)
{
    const DictionaryPtr rw = m_panels ? m_panels->dictionary(QStringLiteral("RW")) : nullptr;
    if (!rw)
        return;
    rw->setValue(editorType == QLatin1String("Markdown"),
                 QStringLiteral("enable%1MarkdownEditing").arg(prefix));
    rw->setValue(editorType == QLatin1String("HTML"), QStringLiteral("enable%1HTMLEditing").arg(prefix));
    rw->setValue(editorType == QLatin1String("StyledText"),
                 QStringLiteral("enable%1StyledTextEditing").arg(prefix));
}

// Reports every observed change, then updates the flags if an editor type changed. "Header" gives
// the path panels.RW.headerEditorType; on a match, the type found there goes to setEditorFlags()
// with the capitalised prefix that the flag names need.
void ZNTVantory::observeValueForKeyPath(const QString &keyPath, const Observable *object)
{
    Q_UNUSED(object);
    broadcastPluginChanged();
    for (const QString &prefix : {QStringLiteral("Header"), QStringLiteral("Footer")}) {
        const QString editorTypePath = QStringLiteral("panels.RW.%1EditorType").arg(prefix.toLower());
        if (keyPath != editorTypePath)
            continue;
        // No type (a settings branch just made, say) is no choice of editor: the flags stay.
        const Value type = valueForKeyPath(editorTypePath);
        if (type.isString())
            setEditorFlags(prefix, type.toString());
    }
}

// Brings a new object into working order, and can be repeated on the same object: each step either
// clears what an earlier run left or keeps it on purpose.
void ZNTVantory::finishSetup()
{
    // Dropped so that the next request builds the views afresh, the editor with the current
    // validity flag.
    m_contentViewController.reset();
    m_optionsViewController.reset();

    ZNTActivateFont();

    if (factories().hexColorTransformer) {
        ValueTransformerRegistry::shared().setValueTransformer(factories().hexColorTransformer(),
                                                               kHexColorTransformerName);
    }

    // A set-up again forgets the panels' keys only once it no longer observes them: the
    // observers would be left calling this object after it is gone.
    stopObservingPanelKeys();
    observeVisibleKeys();

    // An existing client is kept, so a repeated set-up does not start a second one for the same
    // object.
    if (!m_sharedNotificationManager && factories().notificationManager)
        m_sharedNotificationManager = factories().notificationManager(*this);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Set-up may run again on the same object; observe each name once.
    center.removeObserver(this);
    // These callbacks also hold a bare pointer to this object; the removeObserver() call in
    // unloadPluginOnDocumentClose() has to come before its end.
    center.addObserver(this, kRWExporterSiteExportDidStart,
                       [this](const Notification &n) { siteExportDidStart(n); });
    center.addObserver(this, kRWExporterSiteExportDidEnd,
                       [this](const Notification &n) { siteExportDidEnd(n); });
    center.addObserver(this, kRWExporterPageExportDidStart,
                       [this](const Notification &n) { pageExportDidStart(n); });
    center.addObserver(this, kRWExporterPageExportDidEnd,
                       [this](const Notification &n) { pageExportDidEnd(n); });
    center.addObserver(this, RWDocumentViewDidSwitchTabs,
                       [this](const Notification &n) { didSwitchTabs(n); });
}

// Set-up runs after make_shared, not in the constructor, because shared_from_this() has no owner
// to share until then and the feed client's factory already receives the object during set-up.
std::shared_ptr<ZNTVantory> ZNTVantory::init()
{
    auto plugin = std::make_shared<ZNTVantory>(Private{});
    plugin->m_openingSaving = false;
    plugin->m_isValidInstance = false;
    plugin->finishSetup();
    return plugin;
}

// Runs at most once: after a document close, the destructor's call returns at the flag. The feed
// client is not released here but goes with the object.
void ZNTVantory::unloadPluginOnDocumentClose()
{
    if (m_unloaded)
        return;
    // The panel dictionaries are still held by the settings tree here.
    stopObservingVisibleKeys();
    m_products.reset();
    m_panels.reset();
    m_optionsViewController.reset();
    m_contentViewController.reset();
    NotificationCenter::defaultCenter().removeObserver(this);
    m_unloaded = true;
}

std::shared_ptr<RWAbstractPlugin> ZNTVantory::pluginForStyledTextView(QObject *view)
{
    Q_UNUSED(view);
    return std::static_pointer_cast<RWAbstractPlugin>(shared_from_this());
}

Bundle &ZNTVantory::bundle()
{
    return Bundle::pluginBundle();
}

// Finds the open documents by way of the application's windows. A window without a document is
// skipped, and a document with two windows is listed once for each.
QList<ObjectPtr> ZNTVantory::documentList()
{
    QList<ObjectPtr> documents;
    const ArrayPtr windows = RWApplication::shared().value(QStringLiteral("_windowList")).toArray();
    if (!windows)
        return documents;
    for (const Value &window : *windows) {
        const ObjectPtr object = window.toObject();
        if (!object)
            continue;
        if (const ObjectPtr document = object->value(QStringLiteral("document")).toObject())
            documents << document;
    }
    return documents;
}

// Collects the plug-ins of the given class from the pages of all open documents. An unregistered
// class name gives an empty list before any document is searched, and pages without a plug-in are
// passed over.
QList<ObjectPtr> ZNTVantory::pluginListForClass(const QString &className)
{
    QList<ObjectPtr> plugins;
    const ClassRegistry &registry = ClassRegistry::shared();
    if (!registry.contains(className))
        return plugins;
    for (const ObjectPtr &document : documentList()) {
        const Value pages = document->valueForKeyPath(QStringLiteral("pagesController._content"));
        if (!pages.isArray())
            continue;
        for (const Value &page : *pages.toArray()) {
            const ObjectPtr pageObject = page.toObject();
            const ObjectPtr plugin =
                pageObject ? pageObject->value(QStringLiteral("_plugin")).toObject() : nullptr;
            if (plugin && registry.isKindOf(*plugin, className))
                plugins << plugin;
        }
    }
    return plugins;
}

void ZNTVantory::openURL(const QString &address)
{
    // Strict mode rejects malformed text instead of repairing it. A bare host name parses but has
    // no scheme, so it is dropped as well.
    const QUrl url(address, QUrl::StrictMode);
    if (address.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return;
    // Addresses come from documents and the feed: only web and mail addresses are opened, so
    // that no such text can make the desktop open a local file or another scheme's handler.
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto")};
    // The prefix test covers both http and https, which need a host; mailto addresses have none
    // and are exempt.
    if (!allowed.contains(url.scheme().toLower()) ||
        (url.scheme().startsWith(QLatin1String("http")) && url.host().isEmpty()))
        return;
    Workspace::shared().openURL(url);
}

QString ZNTVantory::versionString(bool withName)
{
    // Gives "1.2 (34)" for short version 1.2 and build 34. Passing both texts to one arg() call
    // fills the places in a single pass, so a percent sign in the first cannot be taken for a
    // place.
    const QString version = QStringLiteral("%1 (%2)").arg(
        bundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString(),
        bundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString());
    if (!withName)
        return version;
    return pluginName() + QLatin1Char(' ') + version;
}

// An unknown address becomes an empty string, so callers need not handle a missing value.
QString ZNTVantory::userEmailAddress()
{
    return RWApplication::shared().usersEmailAddress().value_or(QString());
}

bool ZNTVantory::initializeClass(const Value &host)
{
    Q_UNUSED(host);
    return true;
}

// Every call makes a new object and runs its full set-up, so factories for the feed client and
// transformer must be set before the host calls this.
QList<RWAbstractPluginPtr> ZNTVantory::pluginsAvailable()
{
    QList<RWAbstractPluginPtr> plugins;
    if (const std::shared_ptr<ZNTVantory> plugin = init())
        plugins << plugin;
    return plugins;
}

QString ZNTVantory::pluginName()
{
    return bundle().localizedString(QStringLiteral("PluginName"));
}

QString ZNTVantory::pluginAuthor()
{
    return bundle().localizedString(QStringLiteral("CompanyName"));
}

QImage ZNTVantory::pluginIcon()
{
    const QString iconFile =
        bundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleIconFile")).toString();
    const QString path = bundle().pathForImageResource(iconFile);
    // Without an icon file the result is a null image, which callers can detect with isNull().
    return path.isEmpty() ? QImage() : QImage(path);
}

QString ZNTVantory::pluginDescription()
{
    return bundle().localizedString(QStringLiteral("PluginDescription"));
}

// Makes the class known in two places: the class registry, so that saved documents can recreate
// objects through initWithCoder(), and the host's plug-in registry, which gets the static
// functions to call. The host's own classes are registered first because this one names
// RWAbstractPlugin as its base.
void ZNTVantory::registerPluginClass()
{
    RWApplication::registerHostClasses();
    ZNTVantoryProduct::registerClass();
    ClassRegistry::shared().registerClass(
        ClassName, QStringLiteral("RWAbstractPlugin"),
        [](KeyedUnarchiver &coder) -> ObjectPtr { return initWithCoder(coder); });
    RWPluginClass pluginClass;
    pluginClass.className = ClassName;
    pluginClass.initializeClass = &ZNTVantory::initializeClass;
    pluginClass.pluginsAvailable = &ZNTVantory::pluginsAvailable;
    pluginClass.pluginName = &ZNTVantory::pluginName;
    pluginClass.pluginAuthor = &ZNTVantory::pluginAuthor;
    pluginClass.pluginDescription = &ZNTVantory::pluginDescription;
    pluginClass.pluginIcon = &ZNTVantory::pluginIcon;
    pluginClass.extraFilesNeededInExportFolder = &ZNTVantory::classExtraFilesNeededInExportFolder;
    RWPluginRegistry::shared().registerPluginClass(pluginClass);
}

// Read when an editor view is first requested, so a new factory does not affect editors already
// built.
void ZNTVantory::setContentViewControllerFactory(ContentViewControllerFactory factory)
{
    factories().contentViewController = std::move(factory);
}

void ZNTVantory::setOptionsViewControllerFactory(OptionsViewControllerFactory factory)
{
    factories().optionsViewController = std::move(factory);
}

// Consulted only during set-up: objects already set up keep what they have, even if that is no
// client.
void ZNTVantory::setNotificationManagerFactory(NotificationManagerFactory factory)
{
    factories().notificationManager = std::move(factory);
}

// Takes effect at the next set-up of any plug-in object, which registers the transformer under its
// fixed name.
void ZNTVantory::setHexColorTransformerFactory(TransformerFactory factory)
{
    factories().hexColorTransformer = std::move(factory);
}
