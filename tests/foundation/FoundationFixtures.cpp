/*
 * Sets up and takes down shared host state for the foundation tests. FixtureBundle fills a
 * temporary folder and makes it the plug-in bundle until its destructor resets the path.
 * OpenDocument adds a window for a new document to the shared application and removes it again, so
 * neither should outlive its test.
 */
#include "FoundationFixtures.h"

#include "Platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

FixtureBundle::FixtureBundle(const QJsonObject &info, const QJsonObject &strings, bool withFont)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Resources/Fonts"));
    writeResource(QStringLiteral("Info.json"), QJsonDocument(info).toJson());
    writeResource(QStringLiteral("Localizable.json"), QJsonDocument(strings).toJson());
    if (withFont) {
        QFile::copy(Bundle(Bundle::defaultBundlePath())
                        .pathForResource(QStringLiteral("FontAwesome"), QStringLiteral("ttf"),
                                         QStringLiteral("Fonts")),
                    m_dir.path() + QStringLiteral("/Resources/Fonts/FontAwesome.ttf"));
    }
    Bundle::setPluginBundlePath(m_dir.path());
}

FixtureBundle::~FixtureBundle()
{
    Bundle::setPluginBundlePath({});
}

void FixtureBundle::writeResource(const QString &relativePath, const QByteArray &contents)
{
    const QString path = m_dir.path() + QStringLiteral("/Resources/") + relativePath;
    // QFile creates no folders, so Templates/content.php needs its Templates folder made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    // The bundle rereads its files, so a resource replaced in the middle of a test takes effect at
    // the next lookup.
    Bundle::pluginBundle().reload();
}

OpenDocument::OpenDocument()
    : document(std::make_shared<RWDocument>())
{
    RWApplication::shared().addWindow(document);
}

OpenDocument::~OpenDocument()
{
    RWApplication::shared().removeWindowsOfDocument(document);
}

RWPagePtr OpenDocument::addPluginPage(const RWAbstractPluginPtr &plugin, const QString &title)
{
    auto page = std::make_shared<RWPage>(title);
    document->addPage(page);
    page->setPlugin(plugin);
    return page;
}
