#pragma once
// The shop page's editor: settles whether the page is the document's one shop page, loads
// the editor (or the warning view of a second shop page), connects its list controllers,
// editors and generated panels to the plug-in's model and carries the editor's actions.

#include "ZNTVantoryArrayController.h"
#include "ZNTVantoryPickerContext.h"

#include "Source/Outline/ZNTVantoryCountryHandler.h"

#include "Platform/ViewController.h"
#include "Platform/Widgets/Sheet.h"

#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <memory>

namespace Ui {
class ZNTVantoryContentView;
class ZNTVantoryInstanceWarningView;
} // namespace Ui

class ArrayControllerModel;
class ZNTVantoryButtonCell;
class QPlainTextEdit;
class WebView;
class ZNTVantoryTabView;
class ZNTVantoryTabViewItem;
struct Notification;
class QTableView;
class ZNTVantory;
class ZNTVantoryJSON2GUI;
class ZNTVantoryLinkPicker;
class ZNTVantoryPickerControllerContext;
class ZNTVantoryResourcePicker;
class ZNTVantoryURLPicker;

class ZNTVantoryContentViewController final : public QObject,
                                              public ViewController,
                                              public ZNTVantoryPickerContext {
    Q_OBJECT
public:
    static inline const QString ContentViewNibName = QStringLiteral("ZNTVantoryContentView");
    static inline const QString WarningViewNibName = QStringLiteral("ZNTVantoryInstanceWarningView");

    // initWithRepresentedObject:forceValid: without forceValid the page is tested again: it
    // is valid unless its document holds a second shop page.
    static std::shared_ptr<ZNTVantoryContentViewController>
    initWithRepresentedObject(const std::shared_ptr<ZNTVantory> &plugin, bool forceValid);
    ~ZNTVantoryContentViewController() override;

    // Counts the shop pages of the plug-in's document and sets its isValidInstance.
    static void testValidity(ZNTVantory &plugin);

    // Loads the interface file on first request and runs the set-up.
    QWidget *view() override;
    QString nibName() const { return m_nibName; }
    std::shared_ptr<ZNTVantory> representedObject() const { return m_plugin; }
    bool isEditorLoaded() const { return m_ui != nullptr; }
    Ui::ZNTVantoryContentView *ui() const { return m_ui.get(); }

    // Text synchronisation of the Markdown and HTML editors.
    void textDidChange(QPlainTextEdit *textView);

    // List controllers.
    ZNTVantoryArrayControllerPtr productController() const { return m_productController; }
    ZNTVantoryArrayControllerPtr resourceController() const { return m_resourceController; }
    ZNTVantoryArrayControllerPtr versionController() const { return m_versionController; }
    ZNTVantoryArrayControllerPtr productOptionController() const { return m_productOptionController; }
    ZNTVantoryArrayControllerPtr optionSetController() const { return m_optionSetController; }
    ZNTVantoryArrayControllerPtr optionSetOptionController() const { return m_optionSetOptionController; }
    ZNTVantoryArrayControllerPtr costController() const { return m_costController; }
    ZNTVantoryArrayControllerPtr costStepController() const { return m_costStepController; }
    ZNTVantoryArrayControllerPtr shippingController() const { return m_shippingController; }
    ZNTVantoryArrayControllerPtr shippingStepController() const { return m_shippingStepController; }
    ZNTVantoryArrayControllerPtr blacklistController() const { return m_blacklistController; }
    ZNTVantoryArrayControllerPtr optionPickerOptionController() const
    {
        return m_optionPickerOptionController;
    }
    ZNTVantoryArrayControllerPtr optionPickerValueController() const { return m_optionPickerValueController; }
    QList<ZNTVantoryArrayControllerPtr> listControllers() const;

    ZNTVantoryCountryHandler *countryPanelHandler() const { return m_countryPanelHandler; }
    std::shared_ptr<ZNTVantoryJSON2GUI> panelGenerator() const { return m_generator; }
    Sheet *optionPickerWindow() const { return m_optionPickerWindow; }
    Sheet *outlinePickerWindow() const { return m_outlinePickerWindow; }
    QTreeView *outlinePickerOutlineView() const { return m_outlinePickerOutlineView; }
    // The selected item's identifier of panelTabView; empty without the editor.
    QString selectedTabIdentifier() const;
    bool selectTab(const QString &identifier);

    // The sheet controllers the openers made, kept for the life of the editor.
    QPointer<QObject> &sheetController(const QString &name) { return m_sheetControllers[name]; }
    // The tag of the menu item that started the current sheet opener (the import menu's
    // 10, 20 and 30); 0 for plain buttons.
    int senderTag() const { return m_senderTag; }

    // Country panel filling: merges the saved countries and opens the rows that need it.
    void fillCountryPanel();
    // Gives an outline view that shows a country tree (the country panel's, a picker's) its
    // column titles and widths that fit the names; a picker shows no tax rates.
    void presentCountryTree(QTreeView *outline, bool showsRates) const;
    // Opens the rows of partly chosen regions and countries (and, with alsoOtherRates, those
    // whose children are taxed otherwise).
    static void expandCountryRows(QTreeView *outline, bool alsoOtherRates);

    // Editor actions.
    void showOptionPicker();
    void hideOptionPicker();
    void optionPickerAddOption();
    void optionPickerDuplicateOption();
    void optionPickerAddOptionValue();
    void optionPickerDuplicateOptionValue();
    void optionPickerRemoveOption();
    void optionPickerRemoveOptionValue();
    void addProduct();
    void duplicateProduct();
    void addVersion();
    void duplicateVersion();
    void addOptionSet();
    void duplicateOptionSet();
    void addShipping();
    void duplicateShipping();
    void addShippingStep();
    void addCost();
    void duplicateCost();
    void addCostStep();
    void addBlacklistEntry();
    void togglePluginSettings();
    void loadCSS();
    // Replaces the CSS editor's text (and so panels.RW.customizerCSS).
    void setCustomizerCSS(const QString &css);
    void showCSVExportWindow();
    // Sheets of other libraries, by their registered openers; nothing without one.
    void showImportWindow();
    // The import menu's items: starts the import sheet with the item's tag.
    void showImportWindowWithTag(int tag);
    void showDigitalDelivery();
    void showManualSend();
    void showCustomizer();
    // Pickers.
    void showResourcePicker();
    void hideResourcePicker();
    void showURLPicker();
    void showURLEditPicker();
    void hideURLPicker();
    void showLinkPanel();

    // News tab. tabView:didSelectTabViewItem: (the controller follows panelTabView's
    // selection): showing the news tab reloads its page when the feed changed and marks the
    // feed as seen.
    void tabView(ZNTVantoryTabView *tabView, ZNTVantoryTabViewItem *didSelectTabViewItem);
    // The feed client's notifications: the unread count changed, a feed notice was delivered,
    // the author clicked a feed notice.
    void updateUnreadBadge(const Notification &notification);
    void updateFeedWebView(const Notification &notification);
    void selectNewsTipsTabItem(const Notification &notification);
    // Loads the feed's news page, asking from the last item seen.
    void loadFeedWebView();
    WebView *newsTipsWebView() const;
    bool feedWebViewNeedsUpdate() const { return m_feedWebViewNeedsUpdate; }

    // ZNTVantoryPickerContext.
    ZNTVantoryProductPtr selectedProduct() const override;
    DictionaryPtr selectedResourceEntry() const override;
    void addResourceEntry(const DictionaryPtr &entry) override;
    void removeResourceEntry(const DictionaryPtr &entry) override;

    explicit ZNTVantoryContentViewController(std::shared_ptr<ZNTVantory> plugin, QString nibName);

private:
    void awakeFromNib();
    void makeListControllers();
    void bindListsToTables();
    // Every record editor's bindings, as the interface file declares them.
    void bindRecordEditors();
    // The text editors' delegates and the HTML kept in step with their Markdown.
    void connectTextEditors();
    // Completes panels with its branches, groups, cart lists and editor types, and finishes
    // the migration of a decoded page of the oldest layouts.
    void completeAndMigrateSettingsTree();
    void queuePanelBuilds();
    // The generated panels whose description file and view exist, by group name.
    QList<std::pair<QString, QWidget *>> generatedPanels() const;
    void queueCountryPanel();
    void connectActions();
    // Observes the feed's notifications, follows the tab selection and loads the news page.
    void connectNewsTab();
    void makeSheets();
    // The export column's check-box cell of a table (its first column).
    ZNTVantoryButtonCell *exportButtonCell(QTableView *table);
    // The version's image pop-up offers the selected product's images.
    void fillImagePopUp();
    void openSheet(const QString &name, int tag = 0);
    ArrayControllerModel *attach(QTableView *view, const ZNTVantoryArrayControllerPtr &controller,
                                 const QList<ArrayControllerColumn> &columns, bool dragRows = true);
    DictionaryPtr firstSelected(const ZNTVantoryArrayControllerPtr &controller) const;

    std::shared_ptr<ZNTVantory> m_plugin;
    QString m_nibName;
    QPointer<QWidget> m_view;
    std::unique_ptr<Ui::ZNTVantoryContentView> m_ui;
    std::unique_ptr<Ui::ZNTVantoryInstanceWarningView> m_warningUi;

    ZNTVantoryArrayControllerPtr m_optionPickerOptionController;
    ZNTVantoryArrayControllerPtr m_optionPickerValueController;
    ZNTVantoryArrayControllerPtr m_productController;
    ZNTVantoryArrayControllerPtr m_resourceController;
    ZNTVantoryArrayControllerPtr m_versionController;
    ZNTVantoryArrayControllerPtr m_productOptionController;
    ZNTVantoryArrayControllerPtr m_optionSetController;
    ZNTVantoryArrayControllerPtr m_optionSetOptionController;
    ZNTVantoryArrayControllerPtr m_costController;
    ZNTVantoryArrayControllerPtr m_costStepController;
    ZNTVantoryArrayControllerPtr m_shippingController;
    ZNTVantoryArrayControllerPtr m_shippingStepController;
    ZNTVantoryArrayControllerPtr m_blacklistController;

    std::shared_ptr<ZNTVantoryJSON2GUI> m_generator;
    QPointer<ZNTVantoryCountryHandler> m_countryPanelHandler;
    std::shared_ptr<ZNTVantoryPickerControllerContext> m_pickerContext;
    std::shared_ptr<ZNTVantoryResourcePicker> m_resourcePicker;
    std::shared_ptr<ZNTVantoryURLPicker> m_URLPicker;
    std::shared_ptr<ZNTVantoryLinkPicker> m_linkPicker;

    QPointer<ZNTVantoryButtonCell> m_productExportEnabledButtonCell;
    QPointer<ZNTVantoryButtonCell> m_optionSetExportEnabledButtonCell;
    QPointer<Sheet> m_optionPickerWindow;
    QPointer<Sheet> m_URLPickerWindow;
    QPointer<QLineEdit> m_URLPickerTextField;
    QPointer<Sheet> m_outlinePickerWindow;
    QPointer<QTreeView> m_outlinePickerOutlineView;
    // Where the option picker's list came from (none for the news and other tabs).
    ZNTVantoryArrayControllerPtr m_optionPickerSource;

    QHash<QString, QPointer<QObject>> m_sheetControllers;
    int m_senderTag = 0;
    bool m_feedWebViewNeedsUpdate = false;
};
