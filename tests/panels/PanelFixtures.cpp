#include "PanelFixtures.h"

#include "Source/Editor/ZNTVantoryEditorRegistration.h"

#include <QFile>

PanelPage::PanelPage(bool selected)
    : document(std::make_shared<RWDocument>())
{
    registerEditorValueTransformers();
    RWApplication::shared().addWindow(document);
    plugin = ZNTVantory::init();
    for (const char *name : {"JSON", "PHP", "RW"})
        plugin->panels()->setValue(Dictionary::create(), QString::fromLatin1(name));
    page = std::make_shared<RWPage>(QStringLiteral("Shop"));
    document->addPage(page);
    page->setPlugin(plugin);
    if (selected)
        plugin->pluginWasSelected();
    document->clearChanges();
}

PanelPage::~PanelPage()
{
    plugin->unloadPluginOnDocumentClose();
    RWApplication::shared().removeWindowsOfDocument(document);
}

DictionaryPtr PanelPage::group(const QString &name) const
{
    const DictionaryPtr json = branch(QStringLiteral("JSON"));
    if (!json->dictionary(name))
        json->setValue(Dictionary::create(), name);
    return json->dictionary(name);
}

DescriptionFile::DescriptionFile(const QByteArray &json)
{
    QFile file(path());
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
}

std::unique_ptr<QWidget> placeholderView(int width, int height)
{
    auto view = std::make_unique<QWidget>();
    view->resize(width, height);
    return view;
}

EmailAddressScope::EmailAddressScope(const std::optional<QString> &address)
    : m_previous(RWApplication::shared().usersEmailAddress())
{
    RWApplication::shared().setUsersEmailAddress(address);
}

EmailAddressScope::~EmailAddressScope()
{
    RWApplication::shared().setUsersEmailAddress(m_previous);
}
