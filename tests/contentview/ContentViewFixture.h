#pragma once
// A shop page in a document, opened in the editor through the plug-in's own view request,
// with scripted sheets and file panels.

#include "Source/Editor/ZNTVantoryContentViewController.h"
#include "Source/Editor/ZNTVantoryEditorRegistration.h"
#include "Source/Editor/ZNTVantoryEditorViews.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Host/RWApplication.h"
#include "Host/RWDocument.h"
#include "Platform/KeyedArchive.h"
#include "Platform/Object.h"
#include "Platform/Widgets/Sheet.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

namespace ContentViewFixture {

// An object archived with exactly the given fields, as an older plug-in wrote it.
class RawObject final : public Object {
public:
    RawObject(QString name, QList<QPair<QString, Value>> fields)
        : m_name(std::move(name))
        , m_fields(std::move(fields))
    {}
    QString className() const override { return m_name; }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        for (const auto &[key, value] : m_fields)
            coder.encodeObject(value, key);
    }

private:
    QString m_name;
    QList<QPair<QString, Value>> m_fields;
};

// The plug-in decoded from a page archive with these fields (isValidInstance, panels, ...).
inline ZNTVantoryPtr decodedPlugin(const QList<QPair<QString, Value>> &fields)
{
    const QByteArray data =
        KeyedArchiver::archivedData(Value(std::make_shared<RawObject>("ZNTVantory", fields)));
    const auto root = KeyedUnarchiver::unarchivedValue(data);
    return root ? root->toObject<ZNTVantory>() : nullptr;
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RWApplication::registerHostClasses();
        ZNTVantoryProduct::registerClass();
        registerEditorValueTransformers();
        ZNTVantory::registerPluginClass();
        registerEditorViews();
        SheetPresenter::setDefaultPresenter(&sheets);
    }
    void TearDown() override
    {
        SheetPresenter::setDefaultPresenter(nullptr);
        for (const RWPagePtr &page : document->pages()) {
            if (const RWAbstractPluginPtr plugin = page->plugin())
                plugin->unloadPluginOnDocumentClose();
        }
    }

    // Adds a page holding `plugin` (none: a plain page) to the document.
    RWPagePtr addPage(const QString &title, const ZNTVantoryPtr &plugin)
    {
        auto page = std::make_shared<RWPage>(title);
        page->setFolder(title.toLower());
        if (plugin)
            page->setPlugin(plugin);
        document->addPage(page);
        return page;
    }

    // The editor of `plugin`, its view made as the host asks for it.
    std::shared_ptr<ZNTVantoryContentViewController> open(const ZNTVantoryPtr &plugin)
    {
        plugin->userInteractionAndEditingView();
        return std::dynamic_pointer_cast<ZNTVantoryContentViewController>(plugin->contentViewController());
    }

    // A valid, selected shop page in the editor.
    std::shared_ptr<ZNTVantoryContentViewController> openShop()
    {
        addPage("Shop", plugin);
        auto editor = open(plugin);
        plugin->pluginWasSelected();
        return editor;
    }

    int changes() const { return document->changeCount(); }

    ScriptedSheetPresenter sheets;
    RWDocumentPtr document = std::make_shared<RWDocument>();
    ZNTVantoryPtr plugin = ZNTVantory::init();
};

} // namespace ContentViewFixture
