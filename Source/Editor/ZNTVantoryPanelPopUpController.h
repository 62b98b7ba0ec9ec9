#pragma once
// The list behind a panel's "select" pop-up: the choices ({"title", "key"}) in order and the
// selected one, whose "key" is kept in the item's settings dictionary.

#include "Platform/Dictionary.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QComboBox;
class ZNTVantory;

class ZNTVantoryPanelPopUpController final : public QObject {
    Q_OBJECT
public:
    // Lives as long as the pop-up; shows the choices there.
    ZNTVantoryPanelPopUpController(QComboBox *popUp, const std::shared_ptr<ZNTVantory> &plugin,
                                   const DictionaryPtr &savingDictionary, const QString &savingKey);

    void addObject(const DictionaryPtr &choice);
    QList<DictionaryPtr> arrangedObjects() const { return m_choices; }
    int selectionIndex() const { return m_selectionIndex; }
    // Selects the choice and stores its key; a change of the stored key marks the page changed.
    void setSelectionIndex(int index);
    // The position of the last choice whose key is the stored text, else 0.
    int indexOfStoredValue() const;

    DictionaryPtr savingDictionary() const { return m_savingDictionary; }
    QString savingKey() const { return m_savingKey; }

private:
    QPointer<QComboBox> m_popUp;
    std::shared_ptr<ZNTVantory> m_parentPlugin;
    DictionaryPtr m_savingDictionary;
    QString m_savingKey;
    QList<DictionaryPtr> m_choices;
    int m_selectionIndex = -1;
};
