/*
 * Shows one sheet for two tasks, adding an address and editing one, which differ in the field's
 * preset and in the completion passed to beginSheet. setOutlets must supply the sheet and field
 * first, or neither task opens it. Nothing is written while the sheet is open: the completion
 * reads the field, checks the length and then adds a resource through the context or changes the
 * entry.
 */
#include "ZNTVantoryURLPicker.h"

#include "ZNTVantoryPickerContext.h"

#include "Source/Outline/ZNTVantoryResourceOutlineHandler.h"
#include "Source/ZNTVantory.h"

#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/Widgets/Sheet.h"

#include <QLineEdit>

std::shared_ptr<ZNTVantoryURLPicker>
ZNTVantoryURLPicker::create(const std::shared_ptr<ZNTVantory> &plugin,
                            const std::weak_ptr<ZNTVantoryPickerContext> &context)
{
    // The Private argument keeps construction here, since shared_from_this needs an object owned
    // by a shared_ptr.
    return std::make_shared<ZNTVantoryURLPicker>(Private(), plugin, context);
}

ZNTVantoryURLPicker::ZNTVantoryURLPicker(Private, const std::shared_ptr<ZNTVantory> &plugin,
                                         const std::weak_ptr<ZNTVantoryPickerContext> &context)
    : m_plugin(plugin)
    , m_context(context)
{}

void ZNTVantoryURLPicker::setOutlets(Sheet *URLPickerWindow, QLineEdit *URLPickerTextField)
{
    m_window = URLPickerWindow;
    m_field = URLPickerTextField;
}

void ZNTVantoryURLPicker::showURLPicker()
{
    const std::shared_ptr<ZNTVantoryPickerContext> context = m_context.lock();
    if (!context || !context->selectedProduct())
        return;
    if (!m_window || !m_field) {
        Log::write(QStringLiteral("Vantory: the address picker has no sheet to show"));
        return;
    }
    m_field->setText(Prefix);
    m_field->setFocus();
    // The cursor goes after the 7 preset characters with nothing selected, so typing extends the
    // preset and does not replace it.
    m_field->deselect();
    m_field->setCursorPosition(int(Prefix.size()));

    // Capturing self and context keeps both alive until the completion has run; the widgets are
    // not kept, hence the field check.
    m_window->beginSheet([self = shared_from_this(), context](int) {
        if (!self->m_field)
            return;
        const QString text = self->m_field->text();
        if (!isAcceptedAddress(text))
            return;
        context->addResourceEntry(
            Dictionary::create({{ZNTVantoryResourceOutlineHandler::PathKey, text},
                                {ZNTVantoryResourceOutlineHandler::IdentifierKey, URLIdentifier}}));
    });
}

void ZNTVantoryURLPicker::showURLEditPicker()
{
    const std::shared_ptr<ZNTVantoryPickerContext> context = m_context.lock();
    if (!context || !context->selectedProduct())
        return;
    const DictionaryPtr entry = context->selectedResourceEntry();
    if (!entry || entry->string(ZNTVantoryResourceOutlineHandler::IdentifierKey) != URLIdentifier)
        return;
    if (!m_window || !m_field) {
        Log::write(QStringLiteral("Vantory: the address picker has no sheet to show"));
        return;
    }
    m_field->setText(entry->string(ZNTVantoryResourceOutlineHandler::PathKey));

    // The entry is captured now, so a later change of selection cannot redirect the edit.
    m_window->beginSheet([self = shared_from_this(), context, entry](int) {
        if (!self->m_field)
            return;
        const QString text = self->m_field->text();
        // Unchanged text returns here, so the host is not told of a change.
        if (!isAcceptedAddress(text) || text == entry->string(ZNTVantoryResourceOutlineHandler::PathKey))
            return;
        entry->setValue(text, ZNTVantoryResourceOutlineHandler::PathKey);
        // An edit in place passes no list controller: tell the host here, or it would not
        // know the page changed.
        if (self->m_plugin)
            self->m_plugin->broadcastPluginChanged();
    });
}

void ZNTVantoryURLPicker::hideURLPicker()
{
    if (m_window)
        m_window->endSheet(1);
}
