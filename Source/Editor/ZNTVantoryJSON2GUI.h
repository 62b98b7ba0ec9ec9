#pragma once
// Builds a settings panel from its description file: a scrolling column of titled boxes,
// one per section, with a label and a bound control per item. Missing values get the
// description's defaults, and the plug-in observes every shown value so that an edit marks
// the page changed.

#include "ZNTVantoryPanelDescription.h"

#include "Platform/Dictionary.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class ZNTVantory;
class ZNTVantoryPanelTokenField;

class ZNTVantoryJSON2GUI final {
public:
    // Makes the picker button of a "countries" item inside `box` for the page, the token
    // field and the value; the generator places it. None gives the item no button.
    using PickerEditButtonFactory = std::function<QWidget *(
        QWidget *box, const std::shared_ptr<ZNTVantory> &parentPlugin, ZNTVantoryPanelTokenField *tokenField,
        const DictionaryPtr &savingDictionary, const QString &savingKey)>;

    explicit ZNTVantoryJSON2GUI(std::shared_ptr<ZNTVantory> parentPlugin);
    static std::shared_ptr<ZNTVantoryJSON2GUI> initWithParentPlugin(std::shared_ptr<ZNTVantory> parentPlugin);
    ~ZNTVantoryJSON2GUI();

    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    // One factory for the process, given at start-up with the editor's other factories.
    static void setPickerEditButtonFactory(PickerEditButtonFactory factory);

    // Builds the panel described in the file at `path` inside `view` and fills and binds
    // `group`. Main thread only. A description that cannot be read or parsed is logged and
    // adds nothing; so is one that names a missing branch or lacks a section key it needs.
    void populateView(QWidget *view, const QString &fromFile, const DictionaryPtr &withDictionary);

    // The same, queued to a background queue that hands it back to the main queue at once;
    // nothing happens when the view is gone by then.
    static void populateViewLater(const std::shared_ptr<ZNTVantoryJSON2GUI> &generator, QWidget *view,
                                  const QString &fromFile, const DictionaryPtr &withDictionary);

    // The bundle's description file of a panel ("localization", "settings", "payment").
    static QString descriptionPath(const QString &panelName);

    // Queues the build of the bundle's panel `panelName` into `view` with the group
    // panels.JSON.<panelName>, created empty when missing. False, with nothing queued, when the
    // bundle has no such description or the settings tree no JSON branch.
    static bool populatePanelLater(const std::shared_ptr<ZNTVantoryJSON2GUI> &generator, QWidget *view,
                                   const QString &panelName);

private:
    struct BuildState;
    bool checkStorage(const PanelDescription &description, const DictionaryPtr &group) const;
    DictionaryPtr storageFor(const PanelSectionDescription &section, const PanelItem &item,
                             const DictionaryPtr &group) const;
    void buildItem(BuildState &state, QWidget *box, const PanelItem &item, const DictionaryPtr &storage);

    static PickerEditButtonFactory &pickerEditButtonFactory();

    std::shared_ptr<ZNTVantory> m_parentPlugin;
};
