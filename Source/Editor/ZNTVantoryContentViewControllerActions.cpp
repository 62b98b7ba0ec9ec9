// The editor's button actions: the option picker, adding and duplicating records through
// the list controllers, the host's page inspector, loading CSS and the CSV export.

#include "ZNTVantoryContentViewController.h"

#include "Source/Import/ZNTVantoryCSVExporter.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryCatalogue.h"
#include "Source/ZNTVantorySettings.h"

#include "Host/RWDocument.h"
#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Panels.h"
#include "Platform/Widgets/Sheet.h"

#include "ui_ZNTVantoryContentView.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace {

QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key, QString());
}

// The file's text; none with the reason in `error` when it cannot be read or is no UTF-8.
std::optional<QString> readUTF8File(const QString &path, QString &error)
{
    // An empty file is not a failure: it comes back as an empty string inside the optional, so a
    // caller has to test the optional rather than the text. On failure `error` holds the reason,
    // and on success it is left as it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() has no way to report a failure and simply returns the bytes it got, so the
    // device's error state is checked before a partly read file can pass for the whole text.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    // Stateless makes the decoder treat these bytes as the complete input. A multi-byte character
    // cut off at the end of the file then counts as an error instead of being held back for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy proxy and the conversion runs when it is turned into a QString. Keep
    // the explicit type: with `auto`, hasError() below would be asked before anything had been
    // decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        error = QStringLiteral("The file is not UTF-8 text.");
        return std::nullopt;
    }
    return text;
}

} // namespace

// Gives null alike for a missing controller, a missing selection and an empty one, so callers need
// just one test before they act. With several records selected, the first one counts.
DictionaryPtr
ZNTVantoryContentViewController::firstSelected(const ZNTVantoryArrayControllerPtr &controller) const
{
    if (!controller)
        return nullptr;
    const ArrayPtr selected = controller->selectedObjects();
    return selected && selected->count() > 0 ? selected->first().toDictionary() : nullptr;
}

// Lends the current tab's option list to the picker's own controller and hands it back when the
// sheet closes. On the "products" tab the source is the product's options, on "cart" those of the
// option set; on other tabs the picker opens without a list.
void ZNTVantoryContentViewController::showOptionPicker()
{
    if (!m_optionPickerWindow)
        return;
    const QString tab = selectedTabIdentifier();
    if (tab == QLatin1String("products"))
        m_optionPickerSource = m_productOptionController;
    else if (tab == QLatin1String("cart"))
        m_optionPickerSource = m_optionSetOptionController;
    else
        m_optionPickerSource.reset();
    m_optionPickerOptionController->setContent(m_optionPickerSource ? m_optionPickerSource->content()
                                                                    : nullptr);
    // The handler ignores the return code, so the list is written back however the sheet ends;
    // there is no cancel path. It uses the source remembered at opening and does not ask for the
    // tab again.
    m_optionPickerWindow->beginSheet(Sheet::mainWindow(), [this](int) {
        // A source without content (nothing selected) has nowhere to keep a list.
        if (m_optionPickerSource && m_optionPickerSource->content())
            m_optionPickerSource->setContent(m_optionPickerOptionController->content());
        // Dropped once the list is handed back, so the source is set only while a sheet is in use.
        m_optionPickerSource.reset();
    });
}

void ZNTVantoryContentViewController::hideOptionPicker()
{
    if (m_optionPickerWindow)
        m_optionPickerWindow->endSheet(1);
}

void ZNTVantoryContentViewController::optionPickerAddOption()
{
    // Without a list to edit (another tab, nothing selected) there is nothing to add to.
    if (m_optionPickerOptionController->content())
        m_optionPickerOptionController->addObject(ZNTVantoryCatalogue::newOption());
}

void ZNTVantoryContentViewController::optionPickerDuplicateOption()
{
    if (const DictionaryPtr option = firstSelected(m_optionPickerOptionController))
        m_optionPickerOptionController->addObject(ZNTVantoryCatalogue::duplicateOption(option));
}

void ZNTVantoryContentViewController::optionPickerAddOptionValue()
{
    // A value belongs to the selected option; a negative index means that no option is selected.
    if (m_optionPickerOptionController->selectionIndex() >= 0)
        m_optionPickerValueController->addObject(ZNTVantoryCatalogue::newOptionValue());
}

void ZNTVantoryContentViewController::optionPickerDuplicateOptionValue()
{
    if (const DictionaryPtr value = firstSelected(m_optionPickerValueController))
        m_optionPickerValueController->addObject(ZNTVantoryCatalogue::duplicateOptionValue(value));
}

void ZNTVantoryContentViewController::optionPickerRemoveOption()
{
    m_optionPickerOptionController->remove();
}

void ZNTVantoryContentViewController::optionPickerRemoveOptionValue()
{
    m_optionPickerValueController->remove();
}

void ZNTVantoryContentViewController::addProduct()
{
    if (m_productController)
        m_productController->addObject(ZNTVantoryCatalogue::newProduct());
}

void ZNTVantoryContentViewController::duplicateProduct()
{
    if (!m_productController)
        return;
    const ArrayPtr selected = m_productController->selectedObjects();
    // Products are ZNTVantoryProduct objects and not dictionaries, which is why firstSelected() is
    // not used here.
    const auto product =
        selected && selected->count() > 0 ? selected->first().toObject<ZNTVantoryProduct>() : nullptr;
    if (product)
        m_productController->addObject(ZNTVantoryCatalogue::duplicateProduct(product, *m_plugin));
}

void ZNTVantoryContentViewController::addVersion()
{
    // A version belongs to the selected product.
    if (m_productController && m_productController->selectionIndex() >= 0)
        m_versionController->addObject(ZNTVantoryCatalogue::newVersion());
}

void ZNTVantoryContentViewController::duplicateVersion()
{
    if (const DictionaryPtr version = firstSelected(m_versionController))
        m_versionController->addObject(ZNTVantoryCatalogue::duplicateVersion(version, *m_plugin));
}

void ZNTVantoryContentViewController::addOptionSet()
{
    if (m_optionSetController)
        m_optionSetController->addObject(ZNTVantorySettings::optionSetRecord());
}

void ZNTVantoryContentViewController::duplicateOptionSet()
{
    if (const DictionaryPtr optionSet = firstSelected(m_optionSetController))
        m_optionSetController->addObject(ZNTVantorySettings::duplicateOptionSet(optionSet));
}

void ZNTVantoryContentViewController::addShipping()
{
    if (m_shippingController)
        m_shippingController->addObject(ZNTVantorySettings::shippingRecord());
}

void ZNTVantoryContentViewController::duplicateShipping()
{
    if (const DictionaryPtr shipping = firstSelected(m_shippingController))
        m_shippingController->addObject(ZNTVantorySettings::duplicateShipping(shipping));
}

void ZNTVantoryContentViewController::addShippingStep()
{
    // firstSelected() also covers a missing shipping controller, so the step controller is touched
    // only while a shipping record is selected. The new step is made from the list of steps
    // already there.
    if (firstSelected(m_shippingController))
        m_shippingStepController->addObject(
            ZNTVantorySettings::stepRecord(m_shippingStepController->content()));
}

void ZNTVantoryContentViewController::addCost()
{
    if (m_costController)
        m_costController->addObject(ZNTVantorySettings::costRecord());
}

void ZNTVantoryContentViewController::duplicateCost()
{
    if (const DictionaryPtr cost = firstSelected(m_costController))
        m_costController->addObject(ZNTVantorySettings::duplicateCost(cost, *m_plugin));
}

void ZNTVantoryContentViewController::addCostStep()
{
    // Same rule as for shipping steps: without a selected cost there is no list for the step to
    // join.
    if (firstSelected(m_costController))
        m_costStepController->addObject(ZNTVantorySettings::stepRecord(m_costStepController->content()));
}

void ZNTVantoryContentViewController::addBlacklistEntry()
{
    if (m_blacklistController)
        m_blacklistController->addObject(ZNTVantorySettings::blacklistEntry());
}

void ZNTVantoryContentViewController::togglePluginSettings()
{
    const RWDocumentPtr document = RWDocumentForPlugin(*m_plugin);
    // The order matters: the document must exist and support the inspector before its visibility
    // is asked. If any of the three tests fails, including when there is no document, the settings
    // are requested by broadcast instead.
    if (document && document->respondsToPageInspector() && document->pageInfoIsVisible()) {
        document->hidePageInspector();
        return;
    }
    m_plugin->broadcastPluginSettingsRequest();
}

void ZNTVantoryContentViewController::loadCSS()
{
    OpenPanel panel;
    panel.allowedFileTypes = {QStringLiteral("css"), QStringLiteral("CSS")};
    panel.message = localized(QStringLiteral("LoadCSSDialogMessage"));
    // The handler may run after the controller is gone; the QPointer then reads as null and the
    // handler returns without touching it.
    QPointer<ZNTVantoryContentViewController> self(this);
    panel.beginSheetModal([self](int returnCode, const QStringList &paths) {
        if (!self || returnCode != OpenPanel::OKButton || paths.isEmpty() || paths.first().isEmpty())
            return;
        const QString &path = paths.first();
        QString error;
        if (const std::optional<QString> css = readUTF8File(path, error)) {
            // Replaces the editor's whole text, so choosing an empty file clears it. A file that
            // could not be read leaves the current CSS alone.
            self->setCustomizerCSS(*css);
            return;
        }
        Alert alert;
        alert.title = localized(QStringLiteral("ErrorOpeningCSSTitle"));
        // Both values go into a single arg() call, so a "%2" inside the localized text would not
        // be taken for a placeholder.
        alert.message =
            QStringLiteral("%1 (%2)").arg(localized(QStringLiteral("ErrorOpeningCSSMessage")), error);
        alert.runModal();
    });
}

void ZNTVantoryContentViewController::setCustomizerCSS(const QString &css)
{
    // Without the loaded editor, as with the warning view, there is no text view to fill and the
    // call does nothing.
    if (m_ui)
        m_ui->customizerHTMLView->setPlainText(css);
}

void ZNTVantoryContentViewController::showCSVExportWindow()
{
    SavePanel panel;
    panel.allowedFileTypes = {QStringLiteral("csv"), QStringLiteral("CSV")};
    panel.message = localized(QStringLiteral("ExportDialogMessage"));
    QPointer<ZNTVantoryContentViewController> self(this);
    panel.beginSheetModal([self](int returnCode, const QString &path) {
        // The products are fetched when the panel is confirmed, not when it opens. fromLocalFile()
        // keeps special characters part of the path: in "a#1.csv" the "#" does not start a URL
        // fragment.
        if (!self || returnCode != SavePanel::OKButton || path.isEmpty())
            return;
        // The exporter logs its own failure.
        ZNTVantoryCSVExporter(self->m_plugin->products(), QUrl::fromLocalFile(path)).exportCSV();
    });
}
