// The plug-in's class-level services and host hooks: version text, open documents and their
// plug-ins, addresses, the user's e-mail address, name, author, description and icon.

#include "FoundationFixtures.h"
#include "TestSupport.h"

#include "Host/RWPluginClass.h"
#include "Host/RWSourceListNode.h"
#include "Platform/Array.h"
#include "Platform/ClassRegistry.h"
#include "Source/ZNTVantory.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Stand-ins for other plug-ins in the open documents, found by class name.
class OtherPlugin : public RWAbstractPlugin {
public:
    QString className() const override { return QStringLiteral("OtherPlugin"); }
};

class OtherPluginSubclass final : public OtherPlugin {
public:
    QString className() const override { return QStringLiteral("OtherPluginSubclass"); }
};

void registerTestClasses()
{
    ZNTVantory::registerPluginClass();
    ClassRegistry::shared().registerClass("OtherPlugin", "RWAbstractPlugin");
    ClassRegistry::shared().registerClass("OtherPluginSubclass", "OtherPlugin");
}

TEST(ZNTVantoryClassTest, VersionStringWithAndWithoutTheName)
{
    FixtureBundle bundle({{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "315"}},
                         {{"PluginName", "Shop Pro"}});
    EXPECT_EQ(ZNTVantory::versionString(false), "2.1 (315)");
    EXPECT_EQ(ZNTVantory::versionString(true), "Shop Pro 2.1 (315)");
}

TEST(ZNTVantoryClassTest, NameAuthorAndDescriptionAreLocalizedWithKeysAsFallback)
{
    FixtureBundle bundle({}, {{"PluginName", "Shop Pro"}, {"CompanyName", "Maker"}});
    EXPECT_EQ(ZNTVantory::pluginName(), "Shop Pro");
    EXPECT_EQ(ZNTVantory::pluginAuthor(), "Maker");
    EXPECT_EQ(ZNTVantory::pluginDescription(), "PluginDescription");
}

TEST(ZNTVantoryClassTest, IconComesFromTheInformationKey)
{
    const QImage icon = ZNTVantory::pluginIcon();
    EXPECT_FALSE(icon.isNull());
    FixtureBundle bundle({{"CFBundleIconFile", "missing.png"}}, {});
    EXPECT_TRUE(ZNTVantory::pluginIcon().isNull());
}

TEST(ZNTVantoryClassTest, ClassHooksAnswerForTheHost)
{
    registerTestClasses();
    EXPECT_TRUE(ZNTVantory::initializeClass({}));
    EXPECT_TRUE(ZNTVantory::initializeClass(Value("anything")));
    const QList<RWAbstractPluginPtr> available = ZNTVantory::pluginsAvailable();
    ASSERT_EQ(available.size(), 1);
    const auto plugin = std::dynamic_pointer_cast<ZNTVantory>(available.first());
    ASSERT_TRUE(plugin);
    EXPECT_FALSE(plugin->isValidInstance());
    EXPECT_EQ(plugin->pluginForStyledTextView(nullptr), plugin);

    const RWPluginClass *registered = RWPluginRegistry::shared().pluginClass("ZNTVantory");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->pluginName(), ZNTVantory::pluginName());
    EXPECT_TRUE(ClassRegistry::shared().isKindOf(*plugin, "RWAbstractPlugin"));
}

TEST(ZNTVantoryClassTest, DocumentListFollowsTheWindowListAndSkipsWindowsWithoutDocument)
{
    const int before = int(ZNTVantory::documentList().size());
    OpenDocument first;
    auto bare = RWApplication::shared().addWindow({});
    OpenDocument second;
    const QList<ObjectPtr> documents = ZNTVantory::documentList();
    RWApplication::shared().removeWindow(bare);
    ASSERT_EQ(documents.size(), before + 2);
    EXPECT_EQ(documents.at(before), first.document);
    EXPECT_EQ(documents.at(before + 1), second.document);
}

TEST(ZNTVantoryClassTest, PluginListForClassFindsInstancesAndSubclassesInDocumentOrder)
{
    registerTestClasses();
    OpenDocument first, second;
    auto a = std::make_shared<OtherPlugin>();
    auto b = std::make_shared<OtherPluginSubclass>();
    auto c = std::make_shared<OtherPlugin>();
    const ZNTVantoryPtr shop = ZNTVantory::init();
    first.addPluginPage(a);
    first.addPluginPage(shop);
    first.document->addPage(std::make_shared<RWPage>("Plain page"));
    second.addPluginPage(b);
    second.addPluginPage(c);

    const QList<ObjectPtr> others = ZNTVantory::pluginListForClass("OtherPlugin");
    EXPECT_EQ(others, (QList<ObjectPtr>{a, b, c}));
    EXPECT_EQ(ZNTVantory::pluginListForClass("OtherPluginSubclass"), (QList<ObjectPtr>{b}));
    EXPECT_EQ(ZNTVantory::pluginListForClass("ZNTVantory"), (QList<ObjectPtr>{shop}));
    EXPECT_TRUE(ZNTVantory::pluginListForClass("NoSuchClass").isEmpty());
    EXPECT_TRUE(ZNTVantory::pluginListForClass("").isEmpty());
}

TEST(ZNTVantoryClassTest, OpenURLOpensValidWebAndMailAddressesOnly)
{
    auto workspace = std::make_shared<RecordingWorkspace>();
    WorkspaceScope scope(workspace);
    for (const char *bad :
         {"", "   ", "not an address", "http://exa mple.com", "no-scheme.example.com", "file:///etc/passwd",
          "javascript:alert(1)", "smb://server/share", "http:///path-only"})
        ZNTVantory::openURL(bad);
    EXPECT_TRUE(workspace->opened.isEmpty());
    ZNTVantory::openURL("https://example.com/shop?x=1");
    ZNTVantory::openURL("mailto:someone@example.com");
    ASSERT_EQ(workspace->opened.size(), 2);
    EXPECT_EQ(workspace->opened.at(0), QUrl("https://example.com/shop?x=1"));
}

TEST(ZNTVantoryClassTest, UserEmailAddressOnlyWhenTheApplicationAnswers)
{
    RWApplication &app = RWApplication::shared();
    app.setUsersEmailAddress(std::nullopt);
    EXPECT_EQ(ZNTVantory::userEmailAddress(), "");
    app.setUsersEmailAddress(QString("author@example.com"));
    EXPECT_EQ(ZNTVantory::userEmailAddress(), "author@example.com");
    app.setUsersEmailAddress(std::nullopt);
}

TEST(HostPluginTest, BaseServicesReachThePageAndTheDocument)
{
    OpenDocument open;
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    EXPECT_TRUE(plugin->uniqueID().isEmpty());
    EXPECT_FALSE(plugin->document());
    const RWPagePtr page = open.addPluginPage(plugin);
    EXPECT_EQ(plugin->page(), page);
    EXPECT_EQ(plugin->document(), open.document);
    EXPECT_EQ(RWDocumentForPlugin(*plugin), open.document);
    EXPECT_EQ(plugin->uniqueID(), page->uniqueID());
    EXPECT_EQ(open.document->pageFromUniqueID(page->uniqueID()), page);
    EXPECT_TRUE(plugin->tempFilesDirectory("vantorypro").endsWith(page->uniqueID() + "/vantorypro"));

    auto images = std::make_shared<RWSiteFolder>("images");
    auto photo = std::make_shared<RWSiteResource>("photo.jpg", QByteArray("jpeg"));
    images->addChild(photo);
    auto logo = std::make_shared<RWSiteResource>("logo.png", QByteArray("png"));
    open.document->resources()->addChild(logo);
    open.document->resources()->addChild(images);
    const ArrayPtr list = plugin->resourceInfoList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->at(0).toDictionary()->string("Name"), "logo.png");
    EXPECT_EQ(list->at(1).toDictionary()->string("Identifier"), photo->identifier());
    EXPECT_EQ(open.document->resources()->folderPathOfResource(photo->identifier()), QString("images"));

    plugin->broadcastPluginSettingsRequest();
    EXPECT_EQ(open.document->settingsRequestCount(), 1);
    EXPECT_TRUE(open.document->pageInfoIsVisible());
}

} // namespace

namespace {

TEST(SourceListNodeTest, FolderNodesHaveTheirChildrenAndTravelInDragData)
{
    auto folder = std::make_shared<RWSiteFolder>("images");
    auto inner = std::make_shared<RWSiteFolder>("thumbs");
    auto photo = std::make_shared<RWSiteResource>("ID-1", "photo.jpg", QByteArray());
    auto thumb = std::make_shared<RWSiteResource>("ID-2", "thumb.jpg", QByteArray());
    inner->addChild(thumb);
    folder->addChild(photo);
    folder->addChild(inner);

    const RWSourceListNodePtr node = RWSourceListNode::nodeFor(folder);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->value("representedObject").toObject(), folder);
    const ArrayPtr children = node->value("children").toArray();
    ASSERT_EQ(children->count(), 2);
    const ObjectPtr innerNode = children->at(1).toObject();
    EXPECT_EQ(innerNode->className(), "RWSourceListNode");
    EXPECT_EQ(innerNode->valueForKeyPath("representedObject.name"), Value("thumbs"));
    EXPECT_EQ(innerNode->value("children")
                  .toArray()
                  ->at(0)
                  .toObject()
                  ->valueForKeyPath("representedObject.identifier"),
              Value("ID-2"));

    std::unique_ptr<QMimeData> data(RWSourceListNode::mimeData(node));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat("RWDragFlavorPagesSourceList"));
    EXPECT_EQ(RWSourceListNode::nodeFromMimeData(data.get()), node);

    // The same type from elsewhere carries no node of ours.
    QMimeData foreign;
    foreign.setData("RWDragFlavorPagesSourceList", data->data("RWDragFlavorPagesSourceList"));
    EXPECT_FALSE(RWSourceListNode::nodeFromMimeData(&foreign));
    EXPECT_FALSE(RWSourceListNode::nodeFromMimeData(nullptr));
    RWApplication::registerHostClasses();
    EXPECT_TRUE(ClassRegistry::shared().isKindOf(*node, "RWSourceListNode"));
}

} // namespace
