#pragma once
// A shop page in folder "shop" of a site document with a few resources, one product whose
// resource list the pickers edit, and a stand-in for the editor's list controllers.

#include "Source/Editor/ZNTVantoryPickerContext.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Host/RWDocument.h"
#include "Host/RWPage.h"

#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Widgets/Sheet.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The product list's selection and the resource list controller: adds and removes signal the
// change as the list controller does.
class StandInContext final : public ZNTVantoryPickerContext {
public:
    ZNTVantoryPtr plugin;
    ZNTVantoryProductPtr product;
    DictionaryPtr selectedEntry;

    ZNTVantoryProductPtr selectedProduct() const override { return product; }
    DictionaryPtr selectedResourceEntry() const override { return selectedEntry; }
    void addResourceEntry(const DictionaryPtr &entry) override
    {
        product->resources()->append(entry);
        plugin->broadcastPluginChanged();
    }
    void removeResourceEntry(const DictionaryPtr &entry) override
    {
        const int index = product->resources()->indexOfSame(entry);
        ASSERT_GE(index, 0);
        product->resources()->removeAt(index);
        plugin->broadcastPluginChanged();
    }
};

inline DictionaryPtr entry(const QString &identifier, const QString &path)
{
    return Dictionary::create({{QStringLiteral("identifier"), identifier}, {QStringLiteral("path"), path}});
}

// "identifier=path" of each entry, in list order.
inline QStringList entries(const ArrayPtr &list)
{
    QStringList out;
    for (const Value &item : *list) {
        const DictionaryPtr d = item.toDictionary();
        out << d->string(QStringLiteral("identifier")) + u'=' + d->string(QStringLiteral("path"));
    }
    return out;
}

class PickerFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        RWAbstractPlugin::setTempFilesRoot(m_temp.filePath(QStringLiteral("tmp")));
        SheetPresenter::setDefaultPresenter(&sheets);
        document = std::make_shared<RWDocument>();
        page = std::make_shared<RWPage>(QStringLiteral("Shop"));
        page->setFolder(QStringLiteral("shop"));
        document->addPage(page);
        plugin = ZNTVantory::init();
        page->setPlugin(plugin);
        plugin->pluginWasSelected();
        context = std::make_shared<StandInContext>();
        context->plugin = plugin;
        context->product = ZNTVantoryProduct::create();
        plugin->products()->append(context->product);
        document->clearChanges();
    }

    void TearDown() override
    {
        SheetPresenter::setDefaultPresenter(nullptr);
        plugin->unloadPluginOnDocumentClose();
    }

    // images/shop/a.png ("ra"), images/b.png ("rb") and c.png ("rc").
    void addResources()
    {
        auto images = std::make_shared<RWSiteFolder>(QStringLiteral("images"));
        auto shop = std::make_shared<RWSiteFolder>(QStringLiteral("shop"));
        shop->addChild(
            std::make_shared<RWSiteResource>(QStringLiteral("ra"), QStringLiteral("a.png"), QByteArray("a")));
        images->addChild(shop);
        images->addChild(
            std::make_shared<RWSiteResource>(QStringLiteral("rb"), QStringLiteral("b.png"), QByteArray("b")));
        document->resources()->addChild(images);
        document->resources()->addChild(
            std::make_shared<RWSiteResource>(QStringLiteral("rc"), QStringLiteral("c.png"), QByteArray("c")));
    }

    ArrayPtr resources() const { return context->product->resources(); }

    QTemporaryDir m_temp;
    ScriptedSheetPresenter sheets;
    RWDocumentPtr document;
    RWPagePtr page;
    ZNTVantoryPtr plugin;
    std::shared_ptr<StandInContext> context;
};
