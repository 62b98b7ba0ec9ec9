/*
 * Shows the site's resources as a tree in a shared sheet and carries the ticks over to the
 * selected product's list. showResourcePicker builds a fresh handler from the plug-in's resources
 * and the product's present entries, and the sheet's completion passes the handler's selection to
 * applySelectedResources. Changes to the list go through the picker context. setOutlets must come
 * first, or there is no sheet to open.
 */
#include "ZNTVantoryResourcePicker.h"

#include "ZNTVantoryPickerContext.h"

#include "Source/ZNTVantory.h"

#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/Widgets/Sheet.h"

#include <QTreeView>

// The constructor has to be public for make_shared, but its Private argument can be named only
// inside the class, so outside code has to come through here. The shared ownership is what
// shared_from_this() relies on later.
std::shared_ptr<ZNTVantoryResourcePicker>
ZNTVantoryResourcePicker::create(const std::shared_ptr<ZNTVantory> &plugin,
                                 const std::weak_ptr<ZNTVantoryPickerContext> &context)
{
    return std::make_shared<ZNTVantoryResourcePicker>(Private(), plugin, context);
}

ZNTVantoryResourcePicker::ZNTVantoryResourcePicker(Private, const std::shared_ptr<ZNTVantory> &plugin,
                                                   const std::weak_ptr<ZNTVantoryPickerContext> &context)
    : m_plugin(plugin)
    , m_context(context)
{}

void ZNTVantoryResourcePicker::setOutlets(Sheet *outlinePickerWindow, QTreeView *outlinePickerOutlineView)
{
    m_window = outlinePickerWindow;
    m_outlineView = outlinePickerOutlineView;
}

void ZNTVantoryResourcePicker::showResourcePicker()
{
    const std::shared_ptr<ZNTVantoryPickerContext> context = m_context.lock();
    const ZNTVantoryProductPtr product = context ? context->selectedProduct() : nullptr;
    // Without a selected product there is no list to change, so nothing opens and no alert
    // appears.
    if (!product || !m_plugin)
        return;
    if (!m_window || !m_outlineView) {
        Log::write(QStringLiteral("Vantory: the resource picker has no sheet to show"));
        return;
    }

    const ArrayPtr resources = m_plugin->resourceInfoList();
    if (!resources || resources->isEmpty()) {
        Alert::localized(QStringLiteral("NoResourcesTitle"), QStringLiteral("NoResourcesMessage")).runModal();
        return;
    }

    std::shared_ptr<ZNTVantoryResourceOutlineHandler> handler =
        ZNTVantoryResourceOutlineHandler::handlerForResources(resources, m_plugin, product->resources());
    // The view lets go of the last model (maybe a country picker's) before the old handler goes.
    m_outlineView->setModel(handler.get());
    m_handler = handler;
    // The sheet is shared with the country pickers, which hide columns of their own.
    m_window->setWindowTitle(QObject::tr("Site Resources"));
    for (int column = 0; column < handler->columnCount(); ++column)
        m_outlineView->setColumnHidden(column, false);
    m_outlineView->expandAll();
    // The tick states are adjusted before the rows are reloaded, so that the view draws the
    // adjusted ones.
    handler->root()->adjustMixedStateDownward();
    handler->reloadAllRows();

    // The completion holds the picker, the context and this handler until it has run, even if
    // m_handler is replaced meanwhile. It ignores the sheet's return code: the ticks are applied
    // however the sheet ends.
    m_window->beginSheet([self = shared_from_this(), context, handler](int) {
        applySelectedResources(handler->selectedResources(), *context);
    });
}

void ZNTVantoryResourcePicker::hideResourcePicker()
{
    if (m_window)
        m_window->endSheet(1);
}

// Removes first, then appends. With A, a typed address and B in the list and B and C selected, A
// goes, the address and B keep their places, and C is added at the end.
void ZNTVantoryResourcePicker::applySelectedResources(const ArrayPtr &selected,
                                                      ZNTVantoryPickerContext &context)
{
    const ZNTVantoryProductPtr product = context.selectedProduct();
    if (!product || !selected)
        return;
    const ArrayPtr resources = product->resources();
    // Removing entries changes the product's list, so the loop walks a copy of it.
    const QList<Value> snapshot = resources->items();
    for (const Value &item : snapshot) {
        const DictionaryPtr entry = item.toDictionary();
        if (!entry || entry->string(ZNTVantoryResourceOutlineHandler::IdentifierKey) == QLatin1String("URL"))
            continue;
        if (!selected->contains(entry))
            context.removeResourceEntry(entry);
    }
    // A deep copy is added, so later edits of the product's entry do not reach the record in the
    // picker's tree.
    for (const Value &item : *selected) {
        const DictionaryPtr record = item.toDictionary();
        if (record && !resources->contains(record))
            context.addResourceEntry(record->deepCopy());
    }
}
