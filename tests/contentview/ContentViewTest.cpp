// The editor's creation: which page gets it, the settings branches it completes, the
// migration it finishes, and edits through its controls reaching the model.

#include "ContentViewFixture.h"

#include "Host/Views/RWMarkdownView.h"
#include "Source/Outline/ZNTVantoryCountryHandlerNode.h"
#include "Source/ZNTVantorySettings.h"

#include "Platform/Log.h"
#include "Platform/Widgets/PopUpButton.h"
#include "Platform/Widgets/TabView.h"
#include "tests/common/TestSupport.h"

#include "ui_ZNTVantoryContentView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace ContentViewFixture;

namespace {

using ContentView = Fixture;

// Reads one panel setting as text. Numbers come back as text too, so a stored version of 1
// compares equal to "1".
QString keyPath(const ZNTVantoryPtr &plugin, const QString &path)
{
    return plugin->panels()->valueForKeyPath(path).toString();
}

} // namespace

// Whether a page gets the editor depends on what it stored and on the other shop page beside it.
// Each case builds a document, opens its second page and checks the flag, the chosen view and the
// log together, so the three cannot drift apart.
TEST_F(ContentView, OnlyTheDocumentsOneShopPageGetsTheEditor)
{
    // How the page under test comes about: made new, or decoded from an archive whose validity
    // flag is true, false or left out.
    enum class Stored { NewPage, Valid, Invalid, Missing };
    struct Case {
        const char *name;
        Stored stored;
        bool otherShopPage;
        bool valid;
    };
    // Beside another shop page, a stored true flag or a missing one keeps the page valid, while a
    // new page or a stored false does not get the editor. Alone, even a page stored as invalid
    // becomes valid.
    const Case cases[] = {
        {"new page alone", Stored::NewPage, false, true},
        {"new page beside a shop page", Stored::NewPage, true, false},
        {"stored valid beside a shop page", Stored::Valid, true, true},
        {"stored without the flag beside a shop page", Stored::Missing, true, true},
        {"stored invalid, now alone", Stored::Invalid, false, true},
        {"stored invalid beside a shop page", Stored::Invalid, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the previous case's document, so its shop pages cannot count as neighbours in
        // this one.
        document = std::make_shared<RWDocument>();
        // Pages without a shop never count.
        addPage("Home", nullptr);
        ZNTVantoryPtr other;
        if (c.otherShopPage) {
            other = ZNTVantory::init();
            addPage("Shop", other);
        }
        QList<QPair<QString, Value>> fields = {{"panels", Dictionary::create()},
                                               {"products", Array::create()}};
        // The flag is written only for the two cases that store one. Missing leaves the key out
        // altogether, and NewPage does not use these fields at all.
        if (c.stored == Stored::Valid || c.stored == Stored::Invalid)
            fields.append({"isValidInstance", c.stored == Stored::Valid});
        ZNTVantoryPtr page = c.stored == Stored::NewPage ? ZNTVantory::init() : decodedPlugin(fields);
        ASSERT_TRUE(page);
        addPage("Second", page);

        // The capture spans just the opening, so lines logged while the pages were being built are
        // not counted.
        Log::startCapture();
        const auto editor = open(page);
        const QStringList lines = Log::capturedLines();
        Log::stopCapture();

        ASSERT_TRUE(editor);
        EXPECT_EQ(page->isValidInstance(), c.valid);
        EXPECT_EQ(editor->nibName(), c.valid ? ZNTVantoryContentViewController::ContentViewNibName
                                             : ZNTVantoryContentViewController::WarningViewNibName);
        EXPECT_EQ(editor->isEditorLoaded(), c.valid);
        const QString warning = "Vantory: trying to instantiate multiple copies for a single document.";
        // The line has to appear exactly once for a refused page and not at all for a valid one,
        // hence a count rather than a search.
        EXPECT_EQ(lines.count(warning), c.valid ? 0 : 1);
        if (!c.valid) {
            // The warning view leaves the model alone.
            EXPECT_TRUE(page->panels()->isEmpty());
        }
        // TearDown reaches only the document of the last case, so each case unloads its own
        // plug-ins.
        page->unloadPluginOnDocumentClose();
        if (other)
            other->unloadPluginOnDocumentClose();
    }
}

// One setting is stored before the editor opens. The header type HTML has to survive the
// completion of the tree, while the footer type, which was not stored, has to come out as
// Markdown.
TEST_F(ContentView, ALoadedEditorCompletesTheSettingsTreeAndKeepsStoredEditorTypes)
{
    plugin->panels()->setValue(Dictionary::create({{"headerEditorType", "HTML"}}), "RW");
    const auto editor = openShop();
    ASSERT_TRUE(editor && editor->isEditorLoaded());
    const DictionaryPtr panels = plugin->panels();
    for (const char *branch : {"JSON", "PHP", "RW"})
        EXPECT_TRUE(panels->dictionary(branch)) << branch;
    // These lists must exist and be empty, so a null array fails before its count is read.
    for (const char *list : {"costs", "optionSets", "shipping"}) {
        const ArrayPtr array = panels->valueForKeyPath(QStringLiteral("JSON.cart.") + list).toArray();
        ASSERT_TRUE(array) << list;
        EXPECT_EQ(array->count(), 0) << list;
    }
    EXPECT_EQ(keyPath(plugin, "RW.headerEditorType"), "HTML");
    EXPECT_EQ(keyPath(plugin, "RW.footerEditorType"), "Markdown");
    // The generated groups exist for the queued builds, which fill them in later turns.
    for (const char *group : {"localization", "settings", "payment"})
        EXPECT_TRUE(panels->valueForKeyPath(QStringLiteral("JSON.") + group).toDictionary()) << group;
    // The opening only queues this build, so events are run until the settings view has its first
    // child objects; the settings group must have entries by then.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !editor->ui()->settingsView->children().isEmpty(); }));
    EXPECT_FALSE(panels->dictionary("JSON")->dictionary("settings")->isEmpty());
    // The country panel is filled in a later turn too.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor->countryPanelHandler()->rowCount() > 0; }));
}

TEST_F(ContentView, TheEditorFinishesTheMigrationOfADecodedLayoutOnePageOnly)
{
    // A decoded layout-1 page: the editor-time half runs once, after the branches exist.
    const auto rw = Dictionary::create({{"savingVersion", 1}});
    ZNTVantoryPtr old = decodedPlugin({{"isValidInstance", true},
                                       {"panels", Dictionary::create({{"RW", rw}})},
                                       {"products", Array::create()}});
    ASSERT_TRUE(old);
    // Decoding alone must leave the version at 1, or the check after the opening would not show
    // that the editor raised it.
    ASSERT_EQ(keyPath(old, "RW.savingVersion"), "1");
    addPage("Old", old);
    ASSERT_TRUE(open(old)->isEditorLoaded());
    EXPECT_EQ(old->panels()->valueForKeyPath("RW.savingVersion").toInt(),
              ZNTVantorySettings::CurrentSavingVersion);
    // The cart lists were not in the archive, so finding one here shows that the branches were
    // completed as well.
    EXPECT_TRUE(old->panels()->valueForKeyPath("JSON.cart.costs").toArray());
    old->unloadPluginOnDocumentClose();

    // A new page never migrates, whatever it holds.
    plugin->panels()->setValue(Dictionary::create({{"savingVersion", 1}}), "RW");
    openShop();
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.savingVersion").toInt(), 1);
}

// Each case works a control and then reads the model, so a lost binding shows in stored() and a
// lost change signal shows in the count. The cases share one editor and run in order: the SKU and
// long description cases need the product that the first case selects.
TEST_F(ContentView, EditsThroughTheControlsReachTheModelAndMarkThePageChanged)
{
    const auto editor = openShop();
    Ui::ZNTVantoryContentView &ui = *editor->ui();
    editor->addProduct();
    // The second product is there for the selection change at the end of the test.
    editor->addProduct();
    const auto first = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
    ASSERT_TRUE(first);

    struct Case {
        const char *name;
        std::function<void()> edit;
        std::function<bool()> stored;
    };
    const Case cases[] = {
        {"product name field",
         [&] {
             editor->productController()->setSelectionIndex(0);
             ui.productNameField->setText("Rye bread");
         },
         [&] { return first->name() == "Rye bread"; }},
        {"version SKU field, unique",
         [&] {
             ui.SKUTextField->setText("RYE-1");
             // setText() does not send editingFinished, which Qt emits on Return or when the field
             // loses focus, so the test sends it to hand the SKU over.
             emit ui.SKUTextField->editingFinished();
         },
         [&] { return first->versions()->at(0).toDictionary()->string("SKU") == "RYE-1"; }},
        {"long description Markdown with its HTML",
         [&] { ui.longDescriptionMarkdownView->setPlainText("*soft*"); },
         [&] {
             // No events are run between edit() and this check, so the HTML has to be made in the
             // same turn as the Markdown is stored.
             return first->longDescriptionMarkdown() == "*soft*" &&
                    first->longDescriptionHTML().contains("<em>soft</em>");
         }},
        {"header Markdown with its HTML", [&] { ui.headerMarkdownView->setPlainText("# Welcome"); },
         [&] {
             return keyPath(plugin, "RW.headerMarkdown") == "# Welcome" &&
                    keyPath(plugin, "RW.headerHTML").contains("<h1>Welcome</h1>");
         }},
        {"footer HTML", [&] { ui.footerHTMLView->setPlainText("<p>Bye</p>"); },
         [&] { return keyPath(plugin, "RW.footerHTML") == "<p>Bye</p>"; }},
        {"cost validity box",
         [&] {
             // The box edits a cost, so one has to exist first; stored() reads it back as entry 0
             // of the list.
             editor->addCost();
             ui.startCheckbox->setChecked(true);
         },
         [&] {
             const auto cost =
                 plugin->panels()->valueForKeyPath("JSON.cart.costs").toArray()->at(0).toDictionary();
             return cost->valueForKeyPath("validity.startEnabled").toBool();
         }},
        {"customizer CSS", [&] { ui.customizerHTMLView->setPlainText("body{}"); },
         [&] { return keyPath(plugin, "RW.customizerCSS") == "body{}"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Counted afresh for each case, so a change made by an earlier one cannot satisfy this
        // check.
        const int before = changes();
        c.edit();
        EXPECT_TRUE(c.stored());
        EXPECT_GT(changes(), before);
    }

    // A selection change alone is no edit.
    const int before = changes();
    // Moving to the other product refills the fields, and that must not be taken for typing. The
    // check of the name field shows that the refill did take place.
    editor->productController()->setSelectionIndex(1);
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(ui.productNameField->text(), plugin->products()->at(1).toObject<ZNTVantoryProduct>()->name());
}

// The second version tries to take the SKU of the first. When the field is left, the version must
// still hold the SKU it had before.
TEST_F(ContentView, ASKUUsedOnThePageIsRefusedByTheField)
{
    const auto editor = openShop();
    editor->addProduct();
    editor->addVersion();
    // A new product already brings one version, so a single addVersion() makes two.
    const ArrayPtr versions = plugin->products()->at(0).toObject<ZNTVantoryProduct>()->versions();
    ASSERT_EQ(versions->count(), 2);
    const QString taken = versions->at(0).toDictionary()->string("SKU");
    editor->versionController()->setSelectionIndex(1);
    // Read before the field is touched, because this is the value expected at the end.
    const QString own = versions->at(1).toDictionary()->string("SKU");
    editor->ui()->SKUTextField->setText(taken);
    emit editor->ui()->SKUTextField->editingFinished();
    EXPECT_EQ(versions->at(1).toDictionary()->string("SKU"), own);
}

// Text typed with no product selected has nowhere to go. It still counts as a change of the page,
// but it must not bring a product into being.
TEST_F(ContentView, MarkdownWithoutASelectedProductStoresNoHTMLButSignals)
{
    const auto editor = openShop();
    const int before = changes();
    editor->ui()->longDescriptionMarkdownView->setPlainText("text");
    EXPECT_GT(changes(), before);
    EXPECT_EQ(plugin->products()->count(), 0);
}

// Sets up a mix of countries and rates on the tree, stores it in the page's settings, fills the
// panel again and checks which rows then stand open. Rows with something uneven below them must
// open, so that the user sees it; uniform rows must stay shut.
TEST_F(ContentView, TheCountryPanelOpensMixedRowsAndRowsWhoseChildrenTaxDifferently)
{
    const auto editor = openShop();
    ZNTVantoryCountryHandler *handler = editor->countryPanelHandler();
    // The rows arrive in a later turn of the event loop, and the lookups by name and code below
    // need them.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return handler->rowCount() > 0; }));
    // Searches only the direct children of the root and answers null for an unknown name. The loop
    // after it stops the test on a null, so the later calls can use the result directly.
    auto region = [&](const QString &name) -> ZNTVantoryCountryHandlerNode * {
        for (size_t i = 0; i < handler->countryRoot()->childCount(); ++i) {
            if (handler->countryRoot()->childAt(i)->name() == name)
                return handler->countryRoot()->childAt(i);
        }
        return nullptr;
    };
    for (const char *name : {"Europe", "North America", "Oceania", "Africa"})
        ASSERT_TRUE(region(name)) << name;
    // Starts with each region off, so that what the panel held before does not decide which rows
    // open.
    for (size_t i = 0; i < handler->countryRoot()->childCount(); ++i)
        handler->countryRoot()->childAt(i)->setState(0);
    // Europe partly on; Oceania partly on with a state of Australia taxed otherwise; North
    // America wholly on at one rate; Africa off.
    handler->nodeWithCode("AT")->setState(1);
    handler->nodeWithCode("AU")->setState(1);
    handler->nodeWithCode("AU")->childAt(0)->setTaxRate(5.5);
    region("North America")->setState(1);
    const DictionaryPtr rw = plugin->panels()->dictionary("RW");
    // The refill below has to find the states and rates just set, so they go into the settings
    // first.
    rw->setValue(handler->savingArray(false), "allowedCountries");

    QTreeView *outline = editor->ui()->countryOutlineView;
    // Collapsed before the refill, so a row found open afterwards was opened by it.
    outline->collapseAll();
    editor->fillCountryPanel();
    auto expanded = [&](ZNTVantoryCountryHandlerNode *node) {
        return outline->isExpanded(handler->indexForNode(node));
    };
    // Europe opens because only part of it is on. Oceania and Australia both open, since the
    // differing rate sits one level below Australia and would stay hidden if either were shut.
    // Austria is on as a whole, so its own row stays shut.
    EXPECT_TRUE(expanded(region("Europe")));
    EXPECT_TRUE(expanded(region("Oceania")));
    EXPECT_TRUE(expanded(handler->nodeWithCode("AU")));
    EXPECT_FALSE(expanded(region("North America")));
    EXPECT_FALSE(expanded(region("Africa")));
    EXPECT_FALSE(expanded(handler->nodeWithCode("AT")));
}

// The three choices behave alike, so a case only names its widgets and tells where the type and
// the flags are kept: in the product for the long description, in the RW branch for header and
// footer.
TEST_F(ContentView, TheEditorTypeChoiceEnablesAndShowsTheChosenEditor)
{
    const auto editor = openShop();
    Ui::ZNTVantoryContentView &ui = *editor->ui();
    editor->addProduct();
    const auto product = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
    struct Case {
        const char *name;
        PopUpButton *choice;
        TabView *tabs;
        QWidget *markdown;
        QWidget *html;
        std::function<QString()> storedType;
        std::function<bool(const QString &)> flag;
    };
    const DictionaryPtr rw = plugin->panels()->dictionary("RW");
    // Gives a reader for one area's flags by joining the key from its parts: prefix "Header" and
    // type "HTML" read "enableHeaderHTMLEditing". The inner lambda holds copies of rw and prefix,
    // so it stays usable after the outer call returns.
    const auto rwFlag = [rw](const QString &prefix) {
        return [rw, prefix](const QString &type) {
            return rw->value("enable" + prefix + type + "Editing").toBool();
        };
    };
    const Case cases[] = {
        {"long description", ui.longDescriptionEditorTypePopUp, ui.longDescriptionTabView,
         ui.longDescriptionMarkdownView, ui.longDescriptionHTMLView,
         [&] { return product->longDescriptionEditorType(); },
         [&](const QString &type) {
             return product->value("enableLongDescription" + type + "Editing").toBool();
         }},
        {"header", ui.headerEditorTypePopUp, ui.headerEditorTabView, ui.headerMarkdownView, ui.headerHTMLView,
         [&] { return rw->string("headerEditorType"); }, rwFlag("Header")},
        {"footer", ui.footerEditorTypePopUp, ui.footerEditorTabView, ui.footerMarkdownView, ui.footerHTMLView,
         [&] { return rw->string("footerEditorType"); }, rwFlag("Footer")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opened on the stored type, Markdown.
        EXPECT_EQ(c.choice->selectedObject(), "Markdown");
        EXPECT_TRUE(c.markdown->isEnabled());
        EXPECT_FALSE(c.html->isEnabled());

        const int before = changes();
        // Changing the index must do everything by itself: store the type, swap the two flags,
        // swap the enabled editors, turn to the matching tab and mark the page changed.
        c.choice->setCurrentIndex(c.choice->indexOfObject("HTML"));
        EXPECT_EQ(c.storedType(), "HTML");
        EXPECT_TRUE(c.flag("HTML"));
        EXPECT_FALSE(c.flag("Markdown"));
        EXPECT_FALSE(c.markdown->isEnabled());
        EXPECT_TRUE(c.html->isEnabled());
        EXPECT_EQ(c.tabs->selectedIdentifier(), "HTML");
        EXPECT_GT(changes(), before);

        // StyledText is neither of the two types these editors serve, so both must be disabled,
        // not just the one used last.
        c.choice->setCurrentIndex(c.choice->indexOfObject("StyledText"));
        EXPECT_EQ(c.storedType(), "StyledText");
        EXPECT_FALSE(c.markdown->isEnabled());
        EXPECT_FALSE(c.html->isEnabled());
    }
}

// With two products selected, one edit has to reach both. The HTML is checked on each product,
// because storing the Markdown for both while rendering it for one would leave the other with
// stale HTML.
TEST_F(ContentView, MarkdownForSeveralProductsGivesEachItsHTML)
{
    const auto editor = openShop();
    editor->addProduct();
    editor->addProduct();
    editor->productController()->setSelectionIndexes({0, 1});
    editor->ui()->longDescriptionMarkdownView->setPlainText("*fresh*");
    for (const Value &item : *plugin->products()) {
        const auto product = item.toObject<ZNTVantoryProduct>();
        EXPECT_EQ(product->longDescriptionMarkdown(), "*fresh*");
        EXPECT_TRUE(product->longDescriptionHTML().contains("<em>fresh</em>"))
            << product->longDescriptionHTML().toStdString();
    }
}

// Reads the text colour from the table models and compares it with the palette, first for states
// set on the model and then for one changed by a click.
TEST_F(ContentView, NamesOfRowsNotExportedAreDrawnDisabledInTheEditorsTables)
{
    const auto editor = openShop();
    editor->addProduct();
    editor->addProduct();
    // An export state of -1 must be drawn disabled just like the 0 that the click below produces.
    plugin->products()->at(1).toObject<ZNTVantoryProduct>()->setExportState(-1);
    editor->addOptionSet();
    editor->optionSetController()->objectAt(0).toDictionary()->setValue(false, "exportEnabled");
    const QPalette palette = QGuiApplication::palette();
    // Finds the name column without fixing its number: the first one that has a title and no check
    // state, which passes over the export box. If no column fits, the invalid colour returned
    // equals none of the palette colours, so the comparison fails.
    const auto nameColour = [](QTableView *table, int row) {
        const QAbstractItemModel *model = table->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString header = model->headerData(column, Qt::Horizontal).toString();
            if (!header.isEmpty() && model->index(row, column).data(Qt::CheckStateRole).isNull())
                return model->index(row, column).data(Qt::ForegroundRole).value<QColor>();
        }
        return QColor();
    };
    Ui::ZNTVantoryContentView &ui = *editor->ui();
    EXPECT_EQ(nameColour(ui.productTableView, 0), palette.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(nameColour(ui.productTableView, 1), palette.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(nameColour(ui.optionSetTableView, 0), palette.color(QPalette::Disabled, QPalette::Text));

    // A click on a product's export box stores the state, marks the page changed and the
    // name takes the disabled colour.
    QWidget *view = plugin->userInteractionAndEditingView();
    // The click needs a table that is laid out and visible, hence the size, show() and the switch
    // to its tab.
    view->resize(1000, 700);
    view->show();
    editor->selectTab("products");
    QTableView *table = ui.productTableView;
    const int before = changes();
    // The click goes to the viewport because visualRect() answers in its coordinates and an item
    // view takes its mouse events there. Column 0 holds the export box.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    // Row 0 was drawn in the normal colour above, so a single click takes it from exported to 0.
    EXPECT_EQ(plugin->products()->at(0).toObject<ZNTVantoryProduct>()->exportState(), 0);
    EXPECT_GT(changes(), before);
    EXPECT_EQ(nameColour(table, 0), palette.color(QPalette::Disabled, QPalette::Text));
}

TEST_F(ContentView, TheCountryPanelsColumnsHaveTitlesAndTheNamesFit)
{
    const auto editor = openShop();
    QTreeView *outline = editor->ui()->countryOutlineView;
    ZNTVantoryCountryHandler *handler = editor->countryPanelHandler();
    QStringList titles;
    for (int column = 0; column < handler->columnCount(); ++column)
        titles << handler->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Country", "Code", "Tax rate (%)", "Tax rate 2 (%)", "Tax rate 3 (%)"}));
    // The longest name, at a state's depth, fits its column.
    int longest = 0;
    // A std::function, since the lambda has to call itself by name. The children of the root count
    // as depth 1 and each level below adds one indentation: at 20 pixels each, a name three levels
    // down needs 60 pixels plus its own width.
    std::function<void(const ZNTVantoryCountryHandlerNode *, int)> walk =
        [&](const ZNTVantoryCountryHandlerNode *node, int depth) {
            for (size_t i = 0; i < node->childCount(); ++i) {
                longest =
                    std::max(longest, depth * outline->indentation() +
                                          outline->fontMetrics().horizontalAdvance(node->childAt(i)->name()));
                walk(node->childAt(i), depth + 1);
            }
        };
    walk(handler->countryRoot(), 1);
    // Strictly wider, as an equal width would leave no room at all around the text.
    EXPECT_GT(outline->columnWidth(0), longest);
    // The columns after the first are held to the width of their titles, measured in the view's
    // own font.
    for (int column = 1; column < handler->columnCount(); ++column)
        EXPECT_GE(outline->columnWidth(column), outline->fontMetrics().horizontalAdvance(titles.at(column)));
}

// A resource whose identifier is "URL" holds an address that was typed in, and only then may the
// edit button be enabled. With another identifier, or with nothing selected, it must be disabled.
TEST_F(ContentView, OnlyATypedAddressCanBeEditedAsAnAddress)
{
    const auto editor = openShop();
    editor->addProduct();
    const auto product = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
    product->resources()->append(
        Dictionary::create({{"identifier", "URL"}, {"path", "https://x.test/a.jpg"}}));
    product->resources()->append(Dictionary::create({{"identifier", "res-1"}, {"path", "images/b.jpg"}}));
    // The two resources were appended straight to the model, and product 0 may already be the
    // selected one. Clearing the selection first makes the next line a real change, so the
    // resource list is taken from the product again.
    editor->productController()->setSelectionIndex(-1);
    editor->productController()->setSelectionIndex(0);
    QPushButton *edit = editor->ui()->showURLEditPickerButton;
    editor->resourceController()->setSelectionIndex(0);
    EXPECT_TRUE(edit->isEnabled());
    editor->resourceController()->setSelectionIndex(1);
    EXPECT_FALSE(edit->isEnabled());
    // Follows a row that had already disabled the button, so this checks that an empty selection
    // does not enable it again.
    editor->resourceController()->setSelectionIndexes({});
    EXPECT_FALSE(edit->isEnabled());
}
