#pragma once
// The button beside a read-only token field of country and state codes (a shipping method's
// countries, a payment method's): it opens the editor's outline picker sheet with its own
// country tree, preset to the field's codes, and when the sheet ends with OK writes the chosen
// codes into the field and into the saving dictionary or the first selected record.

#include "ZNTVantoryButton.h"
#include "ZNTVantoryPanelTokenField.h"

#include "Platform/Dictionary.h"

#include <QPointer>

#include <memory>

class ArrayController;
class ZNTVantory;
class ZNTVantoryCountryHandler;

class ZNTVantoryPickerEditButton final : public ZNTVantoryButton {
    Q_OBJECT
public:
    explicit ZNTVantoryPickerEditButton(QWidget *parent = nullptr);
    ~ZNTVantoryPickerEditButton() override;

    // The icon font, the edit glyph, the "EditValues" tool tip; the click opens the picker.
    // Running it again changes nothing.
    void finishSetup() override;
    // showCountryPicker: on the host's main window; nothing without the plug-in's editor.
    void showCountryPicker();

    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(std::shared_ptr<ZNTVantory> plugin) { m_parentPlugin = std::move(plugin); }
    std::shared_ptr<ArrayController> parentArrayController() const { return m_parentArrayController.lock(); }
    void setParentArrayController(const std::shared_ptr<ArrayController> &controller)
    {
        m_parentArrayController = controller;
    }
    ZNTVantoryPanelTokenField *tokenField() const { return m_tokenField; }
    void setTokenField(ZNTVantoryPanelTokenField *field) { m_tokenField = field; }
    DictionaryPtr savingDictionary() const { return m_savingDictionary; }
    void setSavingDictionary(DictionaryPtr dictionary) { m_savingDictionary = std::move(dictionary); }
    QString savingKey() const { return m_savingKey; }
    void setSavingKey(const QString &key) { m_savingKey = key; }

    // The button's own tree, made at its first press; none before.
    ZNTVantoryCountryHandler *countryHandler() const { return m_countryHandler.get(); }

    // The edit glyph of the icon font.
    static inline const QChar EditGlyph = QChar(0xF044);

private:
    // The chosen codes go to the field, the saving dictionary and the selected record.
    void storeCodes(const QStringList &codes);

    std::shared_ptr<ZNTVantory> m_parentPlugin;
    // The list belongs to the editor; the button does not keep it alive.
    std::weak_ptr<ArrayController> m_parentArrayController;
    QPointer<ZNTVantoryPanelTokenField> m_tokenField;
    DictionaryPtr m_savingDictionary;
    QString m_savingKey;
    std::unique_ptr<ZNTVantoryCountryHandler> m_countryHandler;
    bool m_setUp = false;
};
