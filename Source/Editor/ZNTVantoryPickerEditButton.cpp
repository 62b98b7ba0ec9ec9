/*
 * Opens the editor's shared outline sheet with this button's own country tree and stores the codes
 * chosen there. A click leads to showCountryPicker, which loads the field's codes into the tree
 * and begins the sheet; its completion hands the result to storeCodes. The plug-in must be set
 * before the first click, or there is no editor to supply a sheet.
 */
#include "ZNTVantoryPickerEditButton.h"

#include "ZNTVantoryContentViewController.h"
#include "ZNTVantoryPanelTokenField.h"

#include "Source/Outline/ZNTVantoryCountryHandler.h"
#include "Source/ZNTVantory.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/Widgets/ArrayController.h"
#include "Platform/Widgets/Sheet.h"

#include <QTreeView>

ZNTVantoryPickerEditButton::ZNTVantoryPickerEditButton(QWidget *parent)
    : ZNTVantoryButton(parent)
{
    // Called here because a virtual call in the base class's constructor would not reach this
    // override.
    finishSetup();
}

// Defined here, where the country handler is a complete type; the unique_ptr in the header could
// not delete a type that is only declared.
ZNTVantoryPickerEditButton::~ZNTVantoryPickerEditButton() = default;

void ZNTVantoryPickerEditButton::finishSetup()
{
    ZNTVantoryButton::finishSetup();
    setText(QString(EditGlyph));
    setToolTip(ZNTVantory::bundle().localizedString(QStringLiteral("EditValues")));
    // Keeps Return in a dialog from pressing this button.
    setAutoDefault(false);
    // Text and tool tip may be set repeatedly, but a second connection would run the picker twice
    // for one click.
    if (m_setUp)
        return;
    m_setUp = true;
    connect(this, &QPushButton::clicked, this, &ZNTVantoryPickerEditButton::showCountryPicker);
}

void ZNTVantoryPickerEditButton::showCountryPicker()
{
    const auto editor = m_parentPlugin ? std::dynamic_pointer_cast<ZNTVantoryContentViewController>(
                                             m_parentPlugin->contentViewController())
                                       : nullptr;
    Sheet *window = editor ? editor->outlinePickerWindow() : nullptr;
    QTreeView *outline = editor ? editor->outlinePickerOutlineView() : nullptr;
    if (!window || !outline) {
        Log::write(QStringLiteral("Vantory: the country picker has no sheet to show"));
        return;
    }
    // Made once and kept for later openings; the codes are loaded from the field each time, so a
    // cancelled choice does not linger.
    if (!m_countryHandler)
        m_countryHandler = std::make_unique<ZNTVantoryCountryHandler>();
    m_countryHandler->setSelectedCodes(m_tokenField ? m_tokenField->tokens() : QStringList());
    outline->setModel(m_countryHandler.get());
    editor->presentCountryTree(outline, false);
    // The outline view is shared, so rows left open earlier are closed before this tree's own rows
    // are expanded.
    outline->collapseAll();
    ZNTVantoryContentViewController::expandCountryRows(outline, false);
    window->setWindowTitle(tr("Countries and States"));

    // The completion runs later, when the button may have been destroyed; the QPointer is then
    // null and the codes are dropped.
    QPointer<ZNTVantoryPickerEditButton> self(this);
    // OK takes the chosen codes; Cancel leaves the field and the page as they were.
    window->beginSheet(Sheet::mainWindow(), [self](int returnCode) {
        if (returnCode == 1 && self && self->m_countryHandler)
            self->storeCodes(self->m_countryHandler->selectedCodes());
    });
}

// The saving dictionary and the selected record are separate targets, and each is written if it is
// set up. Neither is written while the saving key is empty.
void ZNTVantoryPickerEditButton::storeCodes(const QStringList &codes)
{
    // The model first: a bound field then shows the codes without storing them again.
    if (m_savingDictionary && !m_savingKey.isEmpty())
        m_savingDictionary->setValue(Array::fromStrings(codes), m_savingKey);
    if (const std::shared_ptr<ArrayController> list = parentArrayController();
        list && !m_savingKey.isEmpty()) {
        if (Observable *record = Observable::held(list->selectedObjects()->first()))
            record->setValue(Array::fromStrings(codes), m_savingKey);
    }
    // A bound field may already show the new codes by now, so it is set only if it differs.
    if (m_tokenField && m_tokenField->tokens() != codes)
        m_tokenField->setTokens(codes);
    // Comes after all the writes, so that whoever reacts to the broadcast finds the new codes in
    // place.
    if (m_parentPlugin)
        m_parentPlugin->broadcastPluginChanged();
}
