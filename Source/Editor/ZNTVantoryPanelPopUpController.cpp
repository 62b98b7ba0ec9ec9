#include "ZNTVantoryPanelPopUpController.h"

#include "Source/ZNTVantory.h"

#include <QComboBox>

ZNTVantoryPanelPopUpController::ZNTVantoryPanelPopUpController(QComboBox *popUp,
                                                               const std::shared_ptr<ZNTVantory> &plugin,
                                                               const DictionaryPtr &savingDictionary,
                                                               const QString &savingKey)
    : QObject(popUp)
    , m_popUp(popUp)
    , m_parentPlugin(plugin)
    , m_savingDictionary(savingDictionary)
    , m_savingKey(savingKey)
{
    connect(popUp, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setSelectionIndex(index);
    });
}

void ZNTVantoryPanelPopUpController::addObject(const DictionaryPtr &choice)
{
    if (!choice)
        return;
    m_choices.append(choice);
    if (m_popUp) {
        const QSignalBlocker blocker(m_popUp);
        m_popUp->addItem(choice->string(QStringLiteral("title")));
        m_popUp->setCurrentIndex(m_selectionIndex);
    }
}

int ZNTVantoryPanelPopUpController::indexOfStoredValue() const
{
    const Value stored = m_savingDictionary ? m_savingDictionary->value(m_savingKey) : Value();
    if (!stored.isString())
        return 0;
    int found = 0;
    for (int i = 0; i < m_choices.size(); ++i) {
        const Value key = m_choices.at(i)->value(QStringLiteral("key"));
        if (key.isString() && key.toString() == stored.toString())
            found = i;
    }
    return found;
}

void ZNTVantoryPanelPopUpController::setSelectionIndex(int index)
{
    if (index < 0 || index >= m_choices.size())
        return;
    m_selectionIndex = index;
    if (m_popUp && m_popUp->currentIndex() != index) {
        const QSignalBlocker blocker(m_popUp);
        m_popUp->setCurrentIndex(index);
    }
    if (!m_savingDictionary || m_savingKey.isEmpty())
        return;
    const Value key = m_choices.at(index)->value(QStringLiteral("key"));
    if (m_savingDictionary->value(m_savingKey) == key && m_savingDictionary->contains(m_savingKey))
        return;
    m_savingDictionary->setValue(key, m_savingKey);
    if (m_parentPlugin)
        m_parentPlugin->broadcastPluginChanged();
}
