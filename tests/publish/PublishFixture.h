/*
 * Gives each test a shop plug-in already attached to a page and a document, so the test can change
 * settings or products and go straight to an export. SetUp first points process-wide state
 * (temporary root, shared workspace, folder list, write failure) at this test and then builds the
 * objects, so a derived SetUp calls it before touching any of them. TearDown ends the log capture,
 * clears the workspace and the write failure, and unloads the plug-in. The accessors work on the
 * live settings tree, so what a test writes through them goes into the next export.
 */
#pragma once
// A valid shop page in a site document, with a settings tree, a temporary folder root, a
// stand-in workspace (the preview application installed or not) and the log captured.

#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryExportFolder.h"
#include "Source/ZNTVantoryProduct.h"

#include "Host/RWDocument.h"
#include "Host/RWNotifications.h"
#include "Host/RWPage.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Workspace.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class StandInWorkspace final : public Workspace {
public:
    bool previewInstalled = false;
    bool openURL(const QUrl &url) override
    {
        Q_UNUSED(url);
        return false;
    }
    QString applicationForURL(const QUrl &url) const override
    {
        // Flag and scheme must both match: with the flag on, a corvanepreview URL gets the
        // application's name, while an http URL still gets an empty string.
        return previewInstalled && url.scheme() == QLatin1String("corvanepreview")
                   ? QStringLiteral("glimra.desktop")
                   : QString();
    }
};

// Keeps the URLs in posting order, so a test can tell no post, one post and a repeated post apart.
class RecordingFeedClient final : public ZNTVantoryFeedClient {
public:
    QStringList posted;
    void postChecklistAvailableNotification(const QString &checklistURL) override
    {
        posted.append(checklistURL);
    }
};

class PublishFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        RWAbstractPlugin::setTempFilesRoot(m_temp.filePath(QStringLiteral("tmp")));
        m_workspace = std::make_shared<StandInWorkspace>();
        Workspace::setShared(m_workspace);
        // The folder list and the write failure are set through static calls, so what an earlier
        // test in the same process left there would otherwise reach this one.
        ZNTVantoryExportFolder::resetFolderList();
        ZNTVantoryExportFolder::setWriteFailureForTesting({});
        ZNTVantoryProduct::registerClass();

        document = std::make_shared<RWDocument>();
        page = std::make_shared<RWPage>(QStringLiteral("Shop"));
        page->setFolder(QStringLiteral("shop"));
        document->addPage(page);
        plugin = ZNTVantory::init();
        // A plug-in that is not a valid instance exports a page saying the shop is not active, and
        // none of its data files.
        plugin->setIsValidInstance(true);
        page->setPlugin(plugin);
        plugin->setPanels(demoPanels());
        feed = std::make_shared<RecordingFeedClient>();
        plugin->setSharedNotificationManager(feed);
        Log::startCapture();
    }

    void TearDown() override
    {
        Log::stopCapture();
        ZNTVantoryExportFolder::setWriteFailureForTesting({});
        Workspace::setShared({});
        // The page lets go of the plug-in first; the fixture's own pointer keeps it alive for the
        // unload call below.
        page->setPlugin({});
        plugin->unloadPluginOnDocumentClose();
    }

    // Builds a new tree on each call, so two plug-ins given demo panels share no dictionary.
    static DictionaryPtr demoPanels()
    {
        auto general = Dictionary::create({{"shopName", "Demo"}, {"currency", "EUR"}});
        auto settings =
            Dictionary::create({{"general", general},
                                {"email", Dictionary::create({{"subject", "Order"}})},
                                {"cart", Dictionary::create({{"disclaimerContent", "<p>Terms</p>"}})}});
        // The empty arrays matter: tests append costs and option sets to them without creating
        // them first.
        auto cart =
            Dictionary::create({{"costs", Array::create()},
                                {"optionSets", Array::create()},
                                {"shipping", Array::create({Dictionary::create({{"name", "Post"}})})}});
        auto payment = Dictionary::create(
            {{"paypal", Dictionary::create({{"enable", true}, {"helperFolder", "PayPal"}})},
             {"order", Dictionary::create({{"enable", true}})}});
        auto json =
            Dictionary::create({{"settings", settings},
                                {"cart", cart},
                                {"payment", payment},
                                {"localization", Dictionary::create({{"numbers", Dictionary::create()}})}});
        auto config =
            Dictionary::create({{"VT_DEBUG_MODE", 0}, {"VT_EMAIL_FROM_ADDRESS", "shop@example.com"}});
        auto rw = Dictionary::create({{"headerEditorType", "HTML"},
                                      {"footerEditorType", "HTML"},
                                      {"headerHTML", "<h1>Demo header</h1>"},
                                      {"footerHTML", "<p>Demo footer</p>"}});
        return Dictionary::create(
            {{"JSON", json}, {"PHP", Dictionary::create({{"config", config}})}, {"RW", rw}});
    }

    // With the default location, path ends in site/shop below the temporary folder and location is
    // shop; another location changes both together.
    DictionaryPtr params(const QString &mode, const QString &location = QStringLiteral("shop")) const
    {
        return Dictionary::create({{"mode", mode},
                                   {"filesfoldername", "index_files"},
                                   {"path", m_temp.filePath(QStringLiteral("site/") + location)},
                                   {"location", location},
                                   {"base", "http://shop.example"},
                                   {"name", "index.php"}});
    }

    DictionaryPtr rw() const { return plugin->panels()->dictionary(QStringLiteral("RW")); }
    DictionaryPtr jsonGroup(const QString &key) const
    {
        return plugin->panels()->dictionary(QStringLiteral("JSON"))->dictionary(key);
    }
    DictionaryPtr config() const
    {
        // The key path goes down two levels, first PHP and then config inside it.
        return plugin->panels()->valueForKeyPath(QStringLiteral("PHP.config")).toDictionary();
    }

    // The folder lies below the temporary root, inside the document's own folder and then one
    // named by the plug-in's unique ID.
    QString exportFolder() const { return plugin->tempFilesDirectory(QStringLiteral("vantorypro")); }
    QString dataFile(const QString &name) const { return exportFolder() + QStringLiteral("/data/") + name; }
    QByteArray readDataFile(const QString &name) const
    {
        // A missing file and an empty one both give an empty array; check dataFile for existence
        // to tell them apart.
        QFile file(dataFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ZNTVantoryProductPtr addProduct(const QString &name, qint64 exportState = 1)
    {
        auto product = ZNTVantoryProduct::create();
        product->setName(name);
        product->setExportState(exportState);
        // The list holds the same object that is returned, so a caller can go on filling in the
        // product after this.
        plugin->products()->append(product);
        return product;
    }

    // Runs php on a script; answers its standard output (errors go to the failure text).
    static QByteArray runPhp(const QStringList &arguments, QString *errors = nullptr)
    {
        QProcess php;
        // Sending PHP's messages to the error stream keeps them out of the returned output, and -1
        // turns on every error level.
        php.start(QStringLiteral("php"),
                  QStringList{QStringLiteral("-d"), QStringLiteral("display_errors=stderr"),
                              QStringLiteral("-d"), QStringLiteral("error_reporting=-1")} +
                      arguments);
        php.waitForFinished(30000);
        if (errors) {
            *errors = QString::fromUtf8(php.readAllStandardError());
            // Makes a silent failure visible: a script that quits with code 3 and prints nothing
            // still leaves "exit code 3" in errors.
            if (php.exitCode() != 0) {
                errors->append(QStringLiteral("exit code %1").arg(php.exitCode()));
            }
        }
        return php.readAllStandardOutput();
    }

    // Declared first and so destroyed last: the folder is still there while the members below are
    // released.
    QTemporaryDir m_temp;
    std::shared_ptr<StandInWorkspace> m_workspace;
    RWDocumentPtr document;
    RWPagePtr page;
    ZNTVantoryPtr plugin;
    std::shared_ptr<RecordingFeedClient> feed;
};
