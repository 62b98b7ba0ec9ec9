/*
 * Keeps a combo box and an array controller on the same selection, and the stored key in step with
 * them. A pick in the pop-up goes to the controller, whose selectionChanged signal comes back to
 * showSelection. Programmatic changes to the pop-up run with its signals blocked, so that they are
 * not taken for picks. Call setChoices before selectStoredValue, which does nothing on an empty
 * list.
 */
#include "ZNTVantoryPanelPopUpController.h"

#include "Platform/Array.h"
#include "Source/ZNTVantory.h"

#include <QComboBox>

ZNTVantoryPanelPopUpController::ZNTVantoryPanelPopUpController(QComboBox *popUp,
                                                               const std::shared_ptr<ZNTVantory> &plugin,
                                                               const DictionaryPtr &savingDictionary,
                                                               const QString &savingKey)
    : QObject(popUp)
    , m_popUp(popUp)
    , m_controller(std::make_shared<ZNTVantoryArrayController>())
{
    m_controller->setParentPlugin(plugin);
    m_controller->setSavingDictionary(savingDictionary);
    m_controller->setSavingKey(savingKey);
    m_controller->setObjectFactory([] { return Value(Dictionary::create()); });
    // The pop-up is the parent of both this model and the controller object, so they are destroyed
    // with it.
    auto *model = new ArrayControllerModel(
        m_controller, {ArrayControllerColumn(QStringLiteral("title"), QStringLiteral("title"))}, popUp);
    popUp->setModel(model);
    popUp->setModelColumn(0);
    connect(m_controller.get(), &ArrayController::selectionChanged, this,
            &ZNTVantoryPanelPopUpController::showSelection);
    // An index of -1 means that no row is current and is no pick. The comparison with the
    // controller's selection ends the round trip between the two signals.
    connect(popUp, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index != m_controller->selectionIndex())
            m_controller->setSelectionIndex(index);
    });
}

void ZNTVantoryPanelPopUpController::setChoices(const QList<DictionaryPtr> &choices)
{
    QList<Value> items;
    for (const DictionaryPtr &choice : choices)
        items << Value(choice);
    {
        // The pop-up follows the rows as they come; that is no choice of the author's.
        const QSignalBlocker blocker(m_popUp.data());
        m_controller->setContent(Array::fromList(items));
    }
    // The pop-up may have moved to another row while its signals were blocked, so it is set to the
    // controller's selection again.
    showSelection();
}

// The loop runs on after a match, so with the keys "a", "b", "a" and "a" stored the result is 2. A
// result of 0 can mean the first choice, no match or an empty list; callers have to tell these
// apart.
int ZNTVantoryPanelPopUpController::indexOfStoredValue() const
{
    const DictionaryPtr saving = m_controller->savingDictionary();
    const Value stored = saving ? saving->value(m_controller->savingKey()) : Value();
    if (!stored.isString())
        return 0;
    int found = 0;
    for (int i = 0; i < m_controller->count(); ++i) {
        const Value object = m_controller->objectAt(i);
        const Value key =
            object.isDictionary() ? object.toDictionary()->value(QStringLiteral("key")) : Value();
        if (key.isString() && key.toString() == stored.toString())
            found = i;
    }
    return found;
}

void ZNTVantoryPanelPopUpController::selectStoredValue()
{
    if (m_controller->count() == 0)
        return;
    const int index = indexOfStoredValue();
    const DictionaryPtr saving = m_controller->savingDictionary();
    const QString savingKey = m_controller->savingKey();
    const DictionaryPtr choice = m_controller->objectAt(index).toDictionary();
    const Value key = choice ? choice->value(QStringLiteral("key")) : Value();
    // Tells a real match from the fallback index 0. The contains() test keeps a missing entry from
    // passing as equal to a choice that has no key.
    const bool storedIsChoice = saving && saving->contains(savingKey) && saving->value(savingKey) == key;
    // The qualified call below runs the base class's setSelectionIndex and bypasses any override
    // in the list controller.
    if (storedIsChoice) {
        // Showing what is stored is no edit.
        m_controller->ArrayController::setSelectionIndex(index);
        showSelection();
        return;
    }
    // With the keys "a" and "b" and "c" stored, the index is 0 but "a" differs from "c", so the
    // first choice is selected through the controller's own method, as a pick would be.
    m_controller->setSelectionIndex(index);
    showSelection();
}

// The QPointer is null once the pop-up is gone. The blocker keeps setCurrentIndex from reaching
// the controller as a new pick.
void ZNTVantoryPanelPopUpController::showSelection()
{
    if (!m_popUp)
        return;
    const int index = m_controller->selectionIndex();
    if (m_popUp->currentIndex() != index) {
        const QSignalBlocker blocker(m_popUp);
        m_popUp->setCurrentIndex(index);
    }
}
