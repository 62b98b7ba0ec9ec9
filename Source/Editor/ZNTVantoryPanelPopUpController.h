#pragma once
// Connects a panel's "select" pop-up to its list controller: the pop-up shows the
// controller's choices ({"title", "key"}) and its selection, and a choice in the pop-up
// selects it there, which keeps its key in the item's settings dictionary.

#include "ZNTVantoryArrayController.h"

#include <QObject>
#include <QPointer>

class QComboBox;

class ZNTVantoryPanelPopUpController final : public QObject {
    Q_OBJECT
public:
    // Lives as long as the pop-up; so does the list controller.
    ZNTVantoryPanelPopUpController(QComboBox *popUp, const std::shared_ptr<ZNTVantory> &plugin,
                                   const DictionaryPtr &savingDictionary, const QString &savingKey);

    ZNTVantoryArrayControllerPtr arrayController() const { return m_controller; }
    // The choices, in order; filling the list is no edit of the page.
    void setChoices(const QList<DictionaryPtr> &choices);
    // The position of the last choice whose key is the stored text, else 0.
    int indexOfStoredValue() const;
    // Selects the stored choice. The stored key changes, and the page is marked changed, only
    // when it was none of the choices' keys.
    void selectStoredValue();

private:
    void showSelection();

    QPointer<QComboBox> m_popUp;
    ZNTVantoryArrayControllerPtr m_controller;
};
