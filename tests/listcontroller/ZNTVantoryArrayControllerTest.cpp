// The page editor's list controller: page-changed signals, select lists that store their key,
// update-date stamps, row moves and copies by drag and drop, site-resource drops and the
// colour of names that are not exported.

#include "Source/Editor/ZNTVantoryArrayController.h"

#include "Host/RWApplication.h"
#include "Host/RWDocument.h"
#include "Host/RWNotifications.h"
#include "Host/RWSourceListNode.h"
#include "Platform/Dictionary.h"
#include "Platform/Widgets/Binding.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"
#include "Source/ZNTVantoryResourceHandler.h"

#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPalette>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds nothing but a name, so tests that need ids, SKUs or an export state build their own
// Dictionary.
DictionaryPtr row(const QString &name)
{
    return Dictionary::create({{"name", name}});
}

// Walks arrangedObjects, so the result is in the order the table shows. Each entry is tried as a
// dictionary first, then as a product; one that is neither adds nothing, which makes the result
// shorter than the list.
QStringList names(const ArrayController &controller)
{
    QStringList result;
    for (const Value &v : *controller.arrangedObjects()) {
        if (const DictionaryPtr d = v.toDictionary())
            result << d->string("name");
        else if (const auto product = v.toObject<ZNTVantoryProduct>())
            result << product->name();
    }
    return result;
}

// Gives the column 0 index of each row in the order asked for and does not sort. The drag case {3,
// 0} needs that, since it tests rows handed over out of order.
QModelIndexList rowIndexes(const QAbstractItemModel &model, const QList<int> &rows)
{
    QModelIndexList indexes;
    for (int r : rows)
        indexes << model.index(r, 0);
    return indexes;
}

// A shop page in a document, selected, so every change signal counts in the document.
class ListController : public ::testing::Test {
protected:
    // The members below are built before SetUp runs, so what is left here is the wiring. The page
    // has to be in the document and the plug-in selected before a test counts changes: an edit
    // under a plug-in that was not selected leaves the count alone, as the change-hook test shows.
    void SetUp() override
    {
        RWApplication::registerHostClasses();
        ZNTVantoryProduct::registerClass();
        page->setFolder("shop");
        page->setPlugin(plugin);
        document->addPage(page);
        plugin->pluginWasSelected();
        // The controller reaches the page, and so the document's change count, through this
        // plug-in.
        controller->setParentPlugin(plugin);
    }

    // A running total that is not reset between cases. Tests read it after their set-up and
    // compare the difference.
    int changes() const { return document->changeCount(); }

    // A table over the controller that takes row drags (the interface-file set-up).
    std::unique_ptr<ArrayControllerModel> table(const ZNTVantoryArrayControllerPtr &c,
                                                QList<ArrayControllerColumn> columns = {
                                                    {"name", "name", "Name"}})
    {
        // The controller that skips this call in the refused-drops test gives null from mimeData,
        // so the drag tests depend on it.
        c->awakeFromNib();
        auto model = std::make_unique<ArrayControllerModel>(c, std::move(columns));
        model->registerForDraggedTypes({kZNTVTMovedRowsType});
        return model;
    }

    ZNTVantoryPtr plugin = ZNTVantory::init();
    RWDocumentPtr document = std::make_shared<RWDocument>();
    RWPagePtr page = std::make_shared<RWPage>("Shop");
    ZNTVantoryArrayControllerPtr controller = std::make_shared<ZNTVantoryArrayController>();
};

} // namespace

// Runs each way of editing on a new list and a new model, so no case sees the rows or selection
// that an earlier one left behind.
TEST_F(ListController, EveryEditThroughItMarksThePageChangedOnce)
{
    struct Case {
        const char *name;
        std::function<void(ZNTVantoryArrayController &, ArrayControllerModel &)> edit;
    };
    const Case cases[] = {
        {"add", [](auto &c, auto &) { c.add(); }},
        {"addObject", [](auto &c, auto &) { c.addObject(row("new")); }},
        {"remove", [](auto &c, auto &) { c.remove(); }},
        {"removeObject", [](auto &c, auto &) { c.removeObject(c.objectAt(1)); }},
        {"edit of the selection", [](auto &c, auto &) { c.setValueForKeyPath("B2", "selection.name"); }},
        // The stamp that follows is written without a second signal.
        {"stock edit", [](auto &c, auto &) { c.setValueForKeyPath(3, "selection.stockQuantity"); }},
        {"table cell edit", [](auto &, auto &m) { m.setData(m.index(1, 0), "cell"); }},
        {"row drop",
         [](auto &, auto &m) { m.dropMimeData(m.mimeData(rowIndexes(m, {0})), Qt::MoveAction, 3, 0, {}); }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The remove case and the "selection." cases choose no row themselves. They work on the
        // selection that is in place after the content is set.
        controller->setContent(Array::create({row("A"), row("B"), row("C")}));
        auto model = table(controller);
        // Read after the content and the table are set up, so that any signals from the set-up
        // stay out of the count.
        const int before = changes();
        test.edit(*controller, *model);
        // The exact count matters in both directions: an edit that passes through model and
        // controller and is signalled by both would give before + 2 and fail.
        EXPECT_EQ(changes(), before + 1);
    }
}

// Goes through the routes that move a selection: setters, key paths, the table's selection model
// and a saving key without a dictionary. A bound detail list follows along, because its change of
// content must not count as an edit either.
TEST_F(ListController, SelectingRowsAloneNeverMarksThePageChanged)
{
    controller->setContent(Array::create({row("A"), row("B"), row("C")}));
    auto versions = std::make_shared<ZNTVantoryArrayController>();
    versions->setParentPlugin(plugin);
    versions->bindContent(controller.get(), "selection.versions");
    // Only row 1 has versions, so a detail count of 1 at the end shows that the binding followed
    // the selection to that row. The value is written before the count is read.
    controller->objectAt(1).toDictionary()->setValue(Array::create({row("v")}), "versions");
    auto model = table(controller);
    QTableView view;
    model->attachView(&view);

    const int before = changes();
    controller->setSelectionIndexes({1, 2});
    controller->selectPrevious();
    controller->setSelectionIndex(2); // no saving dictionary
    // The same selection again, this time by key path, the way a bound control writes it.
    controller->setValueForKeyPath(Array::create({0}), "selectionIndexes");
    controller->setValueForKeyPath(1, "selectionIndex");
    view.selectionModel()->select(model->index(0, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    controller->setSavingKey("only a key"); // a key without a dictionary stores nothing
    // The view has just asked for row 0, so this is a real move of the selection made while the
    // saving key is set, not a repeat that could be skipped.
    controller->setSelectionIndex(1);
    EXPECT_EQ(versions->count(), 1); // the detail list followed the selection
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(controller->selectionIndexes(), QList<int>{1});
}

TEST_F(ListController, SelectListStoresTheChosenItemsKeyInItsSettings)
{
    // The panel generator's set-up: items added in code, the pop-up bound to the index.
    auto section = Dictionary::create({{"currency", "USD"}});
    // Dictionary and key are in place before the items arrive, so an addition that stored its
    // item's key would show at once: "Euro" would replace USD, and the item without a key would
    // remove the setting.
    controller->setSavingDictionary(section);
    controller->setSavingKey("currency");
    for (const auto &[title, key] : {std::pair{"Euro", "EUR"}, {"Dollar", "USD"}, {"Pound", "GBP"}})
        controller->addObject(Dictionary::create({{"title", title}, {"key", key}}));
    controller->addObject(Dictionary::create({{"title", "No key"}}));
    EXPECT_EQ(section->value("currency"), Value("USD")); // additions alone store nothing

    // Choosing an item, unlike adding one, writes its key to the section.
    controller->setSelectionIndex(0);
    EXPECT_EQ(section->value("currency"), Value("EUR"));

    QComboBox popUp;
    popUp.addItems({"Euro", "Dollar", "Pound", "No key"});
    // Binding brings the controller's present index 0 into the pop-up. From then on a choice in
    // the pop-up travels to selectionIndex and on into the section.
    ASSERT_TRUE(Binding::bind(&popUp, "currentIndex", controller.get(), "selectionIndex"));
    EXPECT_EQ(popUp.currentIndex(), 0);
    const int before = changes();
    popUp.setCurrentIndex(2);
    EXPECT_EQ(section->value("currency"), Value("GBP"));
    // Checks only that the count rises. Unlike the edit test, this one does not fix how many
    // signals a stored choice sends.
    EXPECT_GT(changes(), before);

    // An item without a key removes the setting.
    popUp.setCurrentIndex(3);
    // The key itself must be gone. A null or blank value left under "currency" would still fail
    // here.
    EXPECT_FALSE(section->contains("currency"));
}

TEST_F(ListController, StockAndCouponEditsStampTheirUpdateDates)
{
    // A fixed time lets the stamps be compared for equality, which the running clock would not
    // allow.
    const QDateTime stamp(QDate(2026, 5, 4), QTime(3, 2, 1));
    // The lambda refers to the local stamp, so it can be called only while this test body runs.
    controller->setClock([&] { return stamp; });
    struct Case {
        QString keyPath;
        Value value;
        QString stampKey; // empty: no stamp
    };
    // The last case ends in stockQuantity too, but below "delivery". It gets no stamp, so the rule
    // goes by the path directly under the selection and not by its last part.
    const Case cases[] = {
        {"selection.stockQuantity", 7, "lastQuantityUpdate"},
        {"selection.couponCode", "SPRING", "couponUpdate"},
        {"selection.couponRequired", true, "couponUpdate"},
        {"selection.couponLimit", 10, "couponUpdate"},
        {"selection.price", 9.5, ""},
        {"selection.name", "Shirt", ""},
        {"selection.delivery.stockQuantity", 1, ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.keyPath.toStdString());
        // The empty delivery dictionary gives the nested key path something to write into.
        auto record = Dictionary::create({{"delivery", Dictionary::create()}});
        controller->setContent(Array::create({record}));
        controller->setValueForKeyPath(test.value, test.keyPath);
        // Cuts off the ten characters of "selection." because the record is asked directly:
        // "selection.delivery.stockQuantity" becomes "delivery.stockQuantity".
        EXPECT_EQ(record->valueForKeyPath(test.keyPath.mid(10)), test.value);
        // Both stamps are checked in each case, so a coupon edit that also set lastQuantityUpdate
        // would fail.
        for (const QString key : {"lastQuantityUpdate", "couponUpdate"})
            EXPECT_EQ(record->value(key), key == test.stampKey ? Value(stamp) : Value()) << key.toStdString();
    }

    // A stock quantity typed into a table cell is a stock change too.
    auto version = Dictionary::create({{"stockQuantity", 1}});
    controller->setContent(Array::create({version}));
    auto model = table(controller, {{"stock", "stockQuantity", "Stock"}});
    // This edit comes through the model with the bare key "stockQuantity" and no "selection." in
    // front, so the stamp cannot depend on that prefix.
    ASSERT_TRUE(model->setData(model->index(0, 0), 4));
    EXPECT_EQ(version->value("lastQuantityUpdate"), Value(stamp));
}

// Plays a whole drag against the model without a view: mimeData packs the rows, canDropMimeData is
// asked, dropMimeData moves them. The moved rows end up together, in list order, and selected.
TEST_F(ListController, DraggedRowsMoveToTheDropLine)
{
    struct Case {
        QList<int> dragged; // in the order the table hands them over
        // Counted in the list as it stands before the dragged rows are taken out.
        int dropRow;
        QStringList order;
        QList<int> selection;
    };
    // In the first case the line is 4, between D and E. Taking A and B out from above it shifts
    // the line to 2, so they land on rows 2 and 3. With {0, 3} to 2 only A lies above the line,
    // which shifts it to 1. {3, 0} gives the same result, as list order counts and not the order
    // of the drag.
    const Case cases[] = {
        {{0, 1}, 4, {"C", "D", "A", "B", "E"}, {2, 3}}, {{3, 4}, 1, {"A", "D", "E", "B", "C"}, {1, 2}},
        {{0, 3}, 2, {"B", "A", "D", "C", "E"}, {1, 2}}, {{3, 0}, 2, {"B", "A", "D", "C", "E"}, {1, 2}},
        {{1}, 5, {"A", "C", "D", "E", "B"}, {4}},  // below the last row
        {{4}, -1, {"A", "B", "C", "D", "E"}, {4}}, // on the empty area: to the end
        {{2}, 0, {"C", "A", "B", "D", "E"}, {0}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.dragged) + " to " + std::to_string(test.dropRow));
        controller->setContent(Array::create({row("A"), row("B"), row("C"), row("D"), row("E")}));
        auto model = table(controller);
        // Checks the model's signals and indexes during the drop and, in Fatal mode, ends the run
        // at the first breach. A right final order alone would not show a wrong begin or end call.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // mimeData passes ownership to the caller, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(model->mimeData(rowIndexes(*model, test.dragged)));
        ASSERT_TRUE(data);
        ASSERT_TRUE(model->canDropMimeData(data.get(), Qt::MoveAction, test.dropRow, 0, {}));
        ASSERT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, test.dropRow, 0, {}));
        EXPECT_EQ(names(*controller), test.order);
        EXPECT_EQ(controller->selectionIndexes(), test.selection);
    }
}

TEST_F(ListController, CopyDragInsertsIndependentCopiesWithNewIds)
{
    // Ids are spaced so that none repeats: B is 200 and its values are 201 and 202. A copy that
    // kept an id is therefore recognised.
    auto option = [](const QString &name, qint64 id) {
        auto values = Array::create({Dictionary::create({{"id", id + 1}, {"value", "red"}}),
                                     Dictionary::create({{"id", id + 2}, {"value", "blue"}})});
        return Dictionary::create({{"id", id}, {"name", name}, {"values", values}});
    };
    controller->setContent(Array::create(
        {option("A", 100), option("B", 200), option("C", 300), option("D", 400), option("E", 500)}));
    auto model = table(controller);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Drags B and D to the top. The two copies take rows 0 and 1 and push each original down by
    // two, so the source B is found at row 3.
    std::unique_ptr<QMimeData> data(model->mimeData(rowIndexes(*model, {1, 3})));
    ASSERT_TRUE(model->dropMimeData(data.get(), Qt::CopyAction, 0, 0, {}));

    EXPECT_EQ(names(*controller), (QStringList{"B", "D", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(controller->selectionIndexes(), (QList<int>{0, 1}));
    const DictionaryPtr copy = controller->objectAt(0).toDictionary();
    const DictionaryPtr source = controller->objectAt(3).toDictionary();
    // Compares the pointers, so an entry inserted twice would fail even though its name looks
    // right.
    EXPECT_NE(copy, source);
    EXPECT_EQ(source->integer("id"), 200);
    EXPECT_NE(copy->integer("id"), 200);
    const DictionaryPtr copiedValue = copy->array("values")->first().toDictionary();
    const DictionaryPtr sourceValue = source->array("values")->first().toDictionary();
    // Ids are renewed at each level: the copied value differs from its source and also from the
    // option that holds it.
    EXPECT_NE(copiedValue->integer("id"), sourceValue->integer("id"));
    EXPECT_NE(copiedValue->integer("id"), copy->integer("id"));
    // The copy shares no list with its source.
    copiedValue->setValue("green", "value");
    EXPECT_EQ(sourceValue->string("value"), "red");

    // Products and versions copy with new ids and SKUs of their own: the shop finds a
    // version by its SKU.
    auto shirt = ZNTVantoryProduct::create();
    shirt->setName("Shirt");
    shirt->versions()->first().toDictionary()->setValue("SH-1", "SKU");
    controller->setContent(Array::create({shirt}));
    auto products = table(controller);
    // reset frees the mime data of the options table before the products table supplies the next
    // drag.
    data.reset(products->mimeData(rowIndexes(*products, {0})));
    ASSERT_TRUE(products->dropMimeData(data.get(), Qt::CopyAction, 1, 0, {}));
    ASSERT_EQ(controller->count(), 2);
    const auto shirtCopy = controller->objectAt(1).toObject<ZNTVantoryProduct>();
    ASSERT_TRUE(shirtCopy);
    EXPECT_NE(shirtCopy, shirt);
    EXPECT_NE(shirtCopy->id(), shirt->id());
    // The copy gets a suffix, SH-1 becoming SH-1-2, while the original keeps its SKU.
    EXPECT_EQ(shirtCopy->versions()->first().toDictionary()->string("SKU"), "SH-1-2");
    EXPECT_EQ(shirt->versions()->first().toDictionary()->string("SKU"), "SH-1");

    // Only the original joins the plug-in's products. The product copy made above stays in the
    // earlier array, and the version copied below is expected to get SH-1-2 again.
    plugin->products()->append(shirt);
    // The content is the product's own version array and not a copy, so the drop can be checked on
    // shirt itself.
    controller->setContent(shirt->versions());
    auto versions = table(controller);
    data.reset(versions->mimeData(rowIndexes(*versions, {0})));
    ASSERT_TRUE(versions->dropMimeData(data.get(), Qt::CopyAction, 1, 0, {}));
    ASSERT_EQ(shirt->versions()->count(), 2);
    const DictionaryPtr versionCopy = shirt->versions()->at(1).toDictionary();
    EXPECT_EQ(versionCopy->string("SKU"), "SH-1-2");
    EXPECT_NE(versionCopy->integer("id"), shirt->versions()->at(0).toDictionary()->integer("id"));
}

// The drop asks for a copy but the objects do not support it, so the drop is carried out as a
// move: the count stays 2 and the same two objects change places.
TEST_F(ListController, CopyDragOfObjectsThatCannotBeCopiedMoves)
{
    auto a = std::make_shared<RWSiteResource>("a.png", QByteArray());
    auto b = std::make_shared<RWSiteResource>("b.png", QByteArray());
    controller->setContent(Array::create({a, b}));
    auto model = table(controller, {{"name", "", "Name"}});
    EXPECT_FALSE(controller->tableObjectsSupportCopying());
    std::unique_ptr<QMimeData> data(model->mimeData(rowIndexes(*model, {0})));
    ASSERT_TRUE(model->dropMimeData(data.get(), Qt::CopyAction, 2, 0, {}));
    ASSERT_EQ(controller->count(), 2);
    // Tests identity, which tells a moved object from a new one with the same name.
    EXPECT_TRUE(controller->objectAt(0).isSame(b));
    EXPECT_TRUE(controller->objectAt(1).isSame(a));
}

TEST_F(ListController, DropsFromAnywhereButTheSameTableAreRefused)
{
    controller->setContent(Array::create({row("A"), row("B"), row("C")}));
    auto model = table(controller);
    auto other = std::make_shared<ZNTVantoryArrayController>();
    other->setParentPlugin(plugin);
    other->setContent(Array::create({row("X"), row("Y")}));
    auto otherModel = table(other);

    QMimeData foreign; // the type and rows, but not from one of our tables
    foreign.setData(kZNTVTMovedRowsType, "[0]");
    // Right type and packed by a real table, so only its source differs from a drag that is
    // accepted.
    std::unique_ptr<QMimeData> fromOther(otherModel->mimeData(rowIndexes(*otherModel, {0})));
    QMimeData text;
    text.setText("A");
    const int before = changes();
    // dropMimeData must refuse by itself too, since a caller can reach it without asking
    // canDropMimeData first.
    for (const QMimeData *data : QList<const QMimeData *>{&foreign, fromOther.get(), &text}) {
        EXPECT_FALSE(model->canDropMimeData(data, Qt::MoveAction, 1, 0, {}));
        EXPECT_FALSE(model->dropMimeData(data, Qt::MoveAction, 1, 0, {}));
    }
    EXPECT_EQ(names(*controller), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(names(*other), (QStringList{"X", "Y"}));
    EXPECT_EQ(changes(), before);

    // A table that registered no drag type takes no drop at all; a controller made in code
    // (dragging off) starts no drag.
    std::unique_ptr<QMimeData> own(model->mimeData(rowIndexes(*model, {0})));
    // Same controller and a drag that belongs to it, which leaves the missing registration as the
    // reason for the refusal.
    ArrayControllerModel unregistered(controller, {{"name", "name", "Name"}});
    EXPECT_FALSE(unregistered.canDropMimeData(own.get(), Qt::MoveAction, 1, 0, {}));
    auto generated = std::make_shared<ZNTVantoryArrayController>();
    generated->setContent(Array::create({row("A")}));
    ArrayControllerModel generatedModel(generated, {{"name", "name", "Name"}});
    EXPECT_EQ(generatedModel.mimeData(rowIndexes(generatedModel, {0})), nullptr);
}

// Builds images with icons/icon, photo and logo, with logo already in the list. Dropping the
// folder walks it depth first and adds the resources that are not yet listed, so the count goes
// from 1 to 3.
TEST_F(ListController, DroppedSiteFoldersAddEachResourceOnce)
{
    auto images = std::make_shared<RWSiteFolder>("images");
    auto icons = std::make_shared<RWSiteFolder>("icons");
    auto photo = std::make_shared<RWSiteResource>("photo.png", QByteArray("png"));
    auto icon = std::make_shared<RWSiteResource>("icon.png", QByteArray("png"));
    auto logo = std::make_shared<RWSiteResource>("logo.png", QByteArray("png"));
    icons->addChild(icon);
    images->addChild(icons);
    images->addChild(photo);
    images->addChild(logo);
    document->resources()->addChild(images);
    auto stray = std::make_shared<RWSiteResource>("stray.png", QByteArray()); // not in the site

    // The lookup gives an optional path. An unknown resource becomes an empty string here, which
    // the assertion on logo rules out before its path goes into the list.
    const auto pathOf = [&](const RWSiteResourcePtr &r) {
        return ZNTVantoryResourceHandler::pathForResourceIdentifier(r->identifier(), *plugin).value_or("");
    };
    ASSERT_FALSE(pathOf(logo).isEmpty());
    auto listed = Dictionary::create({{"identifier", logo->identifier()}, {"path", pathOf(logo)}});
    controller->setContent(Array::create({listed}));
    auto model = table(controller, {{"path", "path", "Path"}});
    // Site resources arrive under a drag type of their own, which the table has to register
    // besides the one for rows.
    model->registerForDraggedTypes({kZNTVTMovedRowsType, RWDragFlavorPagesSourceList});
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    std::unique_ptr<QMimeData> drag(RWSourceListNode::mimeData(RWSourceListNode::nodeFor(images)));
    ASSERT_TRUE(model->canDropMimeData(drag.get(), Qt::CopyAction, 0, 0, {}));
    ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::CopyAction, 0, 0, {}));
    ASSERT_EQ(controller->count(), 3);
    // The drop named row 0, yet the new entries follow the listed logo at rows 1 and 2: resources
    // are added at the end and not at the drop line.
    const DictionaryPtr first = controller->objectAt(1).toDictionary();
    // The entry holds exactly these two keys. Extra data from the resource would fail here.
    EXPECT_EQ(first->keys(), (QStringList{"identifier", "path"}));
    EXPECT_EQ(first->string("identifier"), icon->identifier()); // sub-folder first, depth first
    EXPECT_EQ(first->string("path"), pathOf(icon));
    EXPECT_EQ(controller->objectAt(2).toDictionary()->string("identifier"), photo->identifier());

    // The same folder again, and a resource outside the site: nothing more.
    ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::CopyAction, 0, 0, {}));
    std::unique_ptr<QMimeData> strayDrag(RWSourceListNode::mimeData(RWSourceListNode::nodeFor(stray)));
    // The drop still reports success although it adds nothing, unlike the refused drop below.
    ASSERT_TRUE(model->dropMimeData(strayDrag.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_EQ(controller->count(), 3);

    // A site-list type without the host's node is refused.
    QMimeData bare;
    bare.setData(RWDragFlavorPagesSourceList, "1");
    EXPECT_FALSE(model->canDropMimeData(&bare, Qt::CopyAction, 0, 0, {}));
    EXPECT_FALSE(model->dropMimeData(&bare, Qt::CopyAction, 0, 0, {}));
}

TEST_F(ListController, NamesOfRowsNotExportedAreDrawnDisabled)
{
    const QPalette palette = QGuiApplication::palette();
    const QColor enabled = palette.color(QPalette::Active, QPalette::Text);
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::Text);
    // With equal colours each case below would pass whatever the model did.
    ASSERT_NE(enabled, disabled);
    struct Case {
        QString nameColumn;
        QString exportKey;
        Value state;
        QColor colour;
    };
    // Only 1 or true draws the name in the enabled colour; -1 counts as not exported, just like 0.
    const Case cases[] = {
        {"productName", "exportState", 1, enabled},
        {"productName", "exportState", 0, disabled},
        {"productName", "exportState", -1, disabled},
        {"optionSetName", "exportEnabled", true, enabled},
        {"optionSetName", "exportEnabled", false, disabled},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.state.debugString().toStdString());
        auto record = Dictionary::create({{"name", "Shirt"}, {test.exportKey, test.state}});
        controller->setContent(Array::create({record}));
        // The column identifier stays "exportEnabled" in each case and only the key it reads
        // changes, so the model has to take the state through the column.
        const auto exportColumn = ArrayControllerColumn::checkBoxColumn("exportEnabled", test.exportKey);
        auto model = table(controller, {exportColumn, {test.nameColumn, "name", "Name"}});
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The check box is column 0, so the name is column 1.
        EXPECT_EQ(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), test.colour);
        EXPECT_EQ(model->index(0, 1).data().toString(), "Shirt");
    }

    // Other columns, and a table without an export column, keep the view's own colour.
    auto record = Dictionary::create({{"name", "Shirt"}, {"exportState", 0}});
    // The record says 0, but the table below has no export column, so the model returns no colour
    // at all and leaves the choice to the view.
    controller->setContent(Array::create({record}));
    auto plain = table(controller, {{"productName", "name", "Name"}, {"sku", "SKU", "SKU"}});
    EXPECT_FALSE(plain->index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(plain->index(0, 1).data(Qt::ForegroundRole).isValid());
}

// Sends real drag events to the view, because it is the view that turns a mouse position into a
// drop row; the other tests hand the row to the model directly.
TEST_F(ListController, ADropOnARowOfTheTableLandsBetweenRows)
{
    controller->setContent(Array::create({row("A"), row("B"), row("C"), row("D"), row("E")}));
    auto model = table(controller);
    QTableView view;
    model->attachView(&view);
    view.resize(400, 400);
    // The rows need a laid-out view before visualRect can give their place.
    view.show();
    std::unique_ptr<QMimeData> data(model->mimeData(rowIndexes(*model, {0})));
    // The lower half of row 3: the line below it, never onto the row itself.
    const QRect rect = view.visualRect(model->index(3, 0));
    const QPoint point(rect.center().x(), rect.center().y() + rect.height() / 4);
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The drag offers both actions, so the drop is fixed to a move; a copy would leave a second A
    // in the list.
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(view.viewport(), &drop);
    EXPECT_EQ(names(*controller), (QStringList{"B", "C", "D", "A", "E"}));
    EXPECT_EQ(controller->selectionIndexes(), QList<int>{3});
    // Checked first because first() needs an entry. The view must show the same selection as the
    // controller.
    ASSERT_FALSE(view.selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(view.selectionModel()->selectedRows().first().row(), 3);
}

// Guards the cost of large drags: whatever the number of rows, observers of the list and of the
// selection hear once, and model and view still agree with the list afterwards.
TEST_F(ListController, DraggingManyRowsIsOneChangeOfTheListAndOneSelectionUpdate)
{
    constexpr int Rows = 2000;
    struct Case {
        const char *name;
        QList<int> dragged;
        Qt::DropAction action;
        int dropRow;
        int rowsAfter;
        int firstSelected; // the selection runs from here for as many rows as were dragged
        QString nameThere;
    };
    QList<int> firstHalf, everyThird;
    for (int i = 0; i < Rows / 2; ++i)
        firstHalf << i;
    // Gives 0, 3 up to 1998, which is 667 rows with gaps, so the drag cannot be handled as one
    // block.
    for (int i = 0; i < Rows; i += 3)
        everyThird << i;
    const Case cases[] = {
        {"move the first half to the end", firstHalf, Qt::MoveAction, Rows, Rows, Rows / 2, "0"},
        {"move every third row to the top", everyThird, Qt::MoveAction, 0, Rows, 0, "0"},
        {"copy every third row into the middle", everyThird, Qt::CopyAction, 1000,
         Rows + int(everyThird.size()), 1000, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto list = Array::create();
        for (int i = 0; i < Rows; ++i)
            list->append(row(QString::number(i)));
        controller->setContent(list);
        auto model = table(controller);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTableView view;
        model->attachView(&view);
        view.resize(400, 400);
        view.show();
        int listChanges = 0;
        // Counts the After phase alone, so one change is not counted again for its other phase.
        // The address of the counter names the observer for its removal.
        list->addObserver(&listChanges, [&](const Array::Change &change) {
            if (change.phase == Array::Change::Phase::After)
                ++listChanges;
        });
        // Created after the content and the view are in place, so only updates caused by the drop
        // are counted.
        QSignalSpy selectionUpdates(controller.get(), &ArrayController::selectionChanged);
        std::unique_ptr<QMimeData> data(model->mimeData(rowIndexes(*model, c.dragged)));
        ASSERT_TRUE(model->dropMimeData(data.get(), c.action, c.dropRow, 0, {}));
        // The controller still holds the list when this round ends, while the counter goes away
        // with it.
        list->removeObserver(&listChanges);

        EXPECT_EQ(listChanges, 1);
        EXPECT_EQ(selectionUpdates.count(), 1);
        EXPECT_EQ(controller->count(), c.rowsAfter);
        EXPECT_EQ(model->rowCount(), c.rowsAfter);
        QList<int> selection;
        for (int i = 0; i < c.dragged.size(); ++i)
            selection << c.firstSelected + i;
        EXPECT_EQ(controller->selectionIndexes(), selection);
        // The view's selection is checked apart from the controller's, since a single update has
        // to carry all the rows across.
        EXPECT_EQ(view.selectionModel()->selectedRows().size(), c.dragged.size());
        EXPECT_EQ(controller->objectAt(c.firstSelected).toDictionary()->string("name"), c.nameThere);
        EXPECT_EQ(model->index(c.firstSelected, 0).data().toString(), c.nameThere);
    }
}

// Calls the hook directly, with no edit behind it, to show which keys count as an edit. Keys that
// only reflect the selection or the arranged rows stay silent even when the plug-in is loaded.
TEST_F(ListController, ChangeHookSignalsForEditedKeysOnceThePluginIsLoaded)
{
    struct Case {
        QString key;
        bool loaded;
        bool signals_;
    };
    const Case cases[] = {{"canAdd", true, true},           {"sortDescriptors", true, true},
                          {"canAdd", false, false},         {"selection", true, false},
                          {"arrangedObjects", true, false}, {"selectionIndexes", true, false}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.key.toStdString());
        auto page2 = std::make_shared<RWPage>("Shop 2");
        // The fixture's plug-in is already selected, so each case needs one of its own to test the
        // state before loading. Its page joins the same document, where changes() counts.
        auto plugin2 = ZNTVantory::init();
        page2->setPlugin(plugin2);
        document->addPage(page2);
        if (test.loaded)
            plugin2->pluginWasSelected();
        auto c = std::make_shared<ZNTVantoryArrayController>();
        c->setParentPlugin(plugin2);
        // Read after the page is added and the plug-in selected, so neither can affect the result.
        const int before = changes();
        c->willChangeValueForKey(test.key);
        EXPECT_EQ(changes(), before + (test.signals_ ? 1 : 0));
    }
}

TEST_F(ListController, TheProductListDrivesItsVersionList)
{
    // The editor's wiring: products from the plug-in, versions from the selected product.
    auto versions = std::make_shared<ZNTVantoryArrayController>();
    versions->setParentPlugin(plugin);
    controller->bindContent(plugin, "products");
    // A chain of two bindings: products feed the first list, and its selection feeds this one.
    // With no product there is no selection, and the version list is empty.
    versions->bindContent(controller, "selection.versions");
    EXPECT_EQ(versions->count(), 0);

    // The import adds through the product list: the product is listed and selected.
    auto shirt = ZNTVantoryProduct::create();
    // Adding through the controller writes into the plug-in's own products and selects the new
    // product, which in turn fills the version list.
    controller->addObject(shirt);
    ASSERT_EQ(plugin->products()->count(), 1);
    EXPECT_EQ(versions->content(), shirt->versions());

    // A new product starts with one version, so this makes two, and the addition shows in the
    // product itself.
    versions->add();
    EXPECT_EQ(shirt->versions()->count(), 2);
    // Replaces the whole array instead of changing it. The version list has to let go of the old
    // array and take the new one.
    shirt->setVersions(Array::create({ZNTVantoryProduct::defaultVersion()}));
    EXPECT_EQ(versions->content(), shirt->versions());

    auto hat = ZNTVantoryProduct::create();
    // Replacing the products must carry through both bindings: the first list takes the new array,
    // and the second shows the versions of hat without a selection being made here.
    plugin->setProducts(Array::create({hat}));
    EXPECT_EQ(controller->content(), plugin->products());
    EXPECT_EQ(versions->content(), hat->versions());
}
