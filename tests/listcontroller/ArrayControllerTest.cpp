// The platform array controller: selection object and bindings, content that follows another
// controller's selection, the selection across edits of the list, and the table model.

#include "Platform/Dictionary.h"
#include "Platform/Widgets/ArrayControllerModel.h"
#include "Platform/Widgets/Binding.h"

#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// The default price gives all records the same number, which the tests of a common value across
// several rows depend on.
DictionaryPtr record(const QString &name, const Value &price = 0)
{
    return Dictionary::create({{"name", name}, {"price", price}});
}

ArrayPtr records(const QStringList &names)
{
    auto list = Array::create();
    for (const QString &name : names)
        list->append(record(name));
    return list;
}

QStringList names(const ArrayController &controller)
{
    QStringList result;
    for (const Value &v : *controller.arrangedObjects())
        result << v.toDictionary()->string("name");
    return result;
}

// Setting the content already selects row 0, so a test that needs another selection, or none, has
// to set it afterwards.
ArrayControllerPtr controllerWith(const QStringList &rowNames)
{
    auto controller = std::make_shared<ArrayController>();
    controller->setContent(records(rowNames));
    return controller;
}

} // namespace

// Follows one field bound to the selection through one, several and no selected records. The path
// names the selection, not a record, so the same binding serves whichever rows are chosen.
TEST(ArrayController, SelectionKeyPathsReadAndEditTheSelectedRecords)
{
    auto controller = controllerWith({"A", "B", "C"});
    EXPECT_EQ(controller->selectionIndexes(), QList<int>{0}); // content set: first row chosen

    QLineEdit field;
    ASSERT_TRUE(Binding::bind(&field, "text", controller.get(), "selection.name"));
    EXPECT_EQ(field.text(), "A");

    controller->setSelectionIndex(2);
    EXPECT_EQ(field.text(), "C");
    // Changing the text from code is enough to write it back. Only the selected record C may
    // change, hence the look at A as well.
    field.setText("C2");
    EXPECT_EQ(controller->objectAt(2).toDictionary()->string("name"), "C2");
    EXPECT_EQ(controller->objectAt(0).toDictionary()->string("name"), "A");

    // An edit made elsewhere reaches the field through the selection object.
    controller->objectAt(2).toDictionary()->setValue("C3", "name");
    EXPECT_EQ(field.text(), "C3");

    // Several selected records: a common value shows, differing ones show nothing, and an
    // entry goes to every one of them.
    controller->setSelectionIndexes({0, 1});
    // Both records have price 0, so 0 is the common value, while their names A and B differ and
    // the field goes blank.
    EXPECT_EQ(controller->valueForKeyPath("selection.price"), Value(0));
    EXPECT_TRUE(field.text().isEmpty());
    // Rows 0 and 1 take the 5; row 2 is outside the selection and keeps its 0.
    controller->setValueForKeyPath(5, "selection.price");
    EXPECT_EQ(controller->objectAt(0).toDictionary()->value("price"), Value(5));
    EXPECT_EQ(controller->objectAt(1).toDictionary()->value("price"), Value(5));
    EXPECT_EQ(controller->objectAt(2).toDictionary()->value("price"), Value(0));

    controller->setSelectionIndexes({});
    EXPECT_TRUE(controller->valueForKeyPath("selection.name").isNull());
    controller->setValueForKeyPath("lost", "selection.name"); // nothing selected: nothing written
    // C3 is left from the earlier edit, and "lost" appears nowhere.
    EXPECT_EQ(names(*controller), (QStringList{"A", "B", "C3"}));
}

TEST(ArrayController, DeeperSelectionPathsGoThroughTheController)
{
    // A binding to "selection.delivery.shipping" must reach the controller's setter, or a
    // subclass could not see the edit.
    struct Counting final : ArrayController {
        int edits = 0;
        void setValueForKeyPath(const Value &value, const QString &keyPath) override
        {
            ++edits;
            // Passing the edit on is what stores it; counting alone would leave shipping at 1.
            ArrayController::setValueForKeyPath(value, keyPath);
        }
    };
    auto controller = std::make_shared<Counting>();
    auto version = Dictionary::create({{"delivery", Dictionary::create({{"shipping", 1}})}});
    controller->setContent(Array::create({version}));
    // Calls through the base type, so the edit reaches the counter only by virtual dispatch. A
    // count of one also shows that the path is not fed back through this setter piece by piece.
    Observable *root = controller.get();
    root->setValueForKeyPath(0, "selection.delivery.shipping");
    EXPECT_EQ(controller->edits, 1);
    EXPECT_EQ(version->valueForKeyPath("delivery.shipping"), Value(0));
}

TEST(ArrayController, ContentFollowsTheSelectionOfAnotherController)
{
    auto shirt = Dictionary::create({{"name", "Shirt"}, {"versions", records({"S", "M"})}});
    auto hat = Dictionary::create({{"name", "Hat"}, {"versions", records({"One size"})}});
    auto scarf = Dictionary::create({{"name", "Scarf"}}); // no list yet
    auto products = std::make_shared<ArrayController>();
    products->setContent(Array::create({shirt, hat, scarf}));
    auto versions = std::make_shared<ArrayController>();
    // The first product is selected as soon as its list is set, so the versions S and M are there
    // without any further call.
    versions->bindContent(products.get(), "selection.versions");

    EXPECT_EQ(names(*versions), (QStringList{"S", "M"}));
    products->setSelectionIndex(1);
    EXPECT_EQ(names(*versions), QStringList{"One size"});
    // A switch to another product's list starts again at its first row.
    EXPECT_EQ(versions->selectionIndexes(), QList<int>{0});

    // Here the selection stays where it is and the record gets a different list; the bound content
    // has to follow that too.
    hat->setValue(records({"Small", "Large"}), "versions");
    EXPECT_EQ(names(*versions), (QStringList{"Small", "Large"}));

    // Adding to a record without a list makes the list in that record: nothing is lost.
    products->setSelectionIndex(2);
    EXPECT_EQ(versions->count(), 0);
    versions->addObject(record("New"));
    ASSERT_TRUE(scarf->array("versions"));
    EXPECT_EQ(scarf->array("versions")->count(), 1);
    // Both sides must hold the same list, not equal copies, or later edits through the controller
    // would miss the record.
    EXPECT_EQ(versions->content(), scarf->array("versions"));

    // With two records selected there is no one list to add to; none of them gets one.
    auto gloves = Dictionary::create({{"name", "Gloves"}});
    auto socks = Dictionary::create({{"name", "Socks"}});
    products->setContent(Array::create({gloves, socks}));
    products->setSelectionIndexes({0, 1});
    versions->addObject(record("Shared?"));
    // Asks for the key itself, so even an empty or null entry left behind in either record would
    // fail.
    EXPECT_FALSE(gloves->contains("versions"));
    EXPECT_FALSE(socks->contains("versions"));
}

// Each case starts from the five rows A to E with its own selection, makes one edit and compares
// the selected row numbers. The selection belongs to records, so its numbers shift when rows above
// come or go; when the selected records are removed, a neighboring row takes over.
TEST(ArrayController, SelectionStaysWithTheRecordsAcrossListEdits)
{
    struct Case {
        const char *name;
        QList<int> selected;
        std::function<void(ArrayController &)> edit;
        QList<int> expected;
    };
    // For example, removing rows 1 and 3 leaves A, C and E, and row 1, now C, is selected.
    // Removing row 4 leaves nothing at that place, so the selection falls back to row 3.
    const Case cases[] = {
        {"removing the selected row selects the one that took its place",
         {2},
         [](ArrayController &c) { c.remove(); },
         {2}},
        {"removing the last row selects the one before", {4}, [](ArrayController &c) { c.remove(); }, {3}},
        {"removing two selected rows", {1, 3}, [](ArrayController &c) { c.remove(); }, {1}},
        {"a row inserted above moves the selection down",
         {2},
         [](ArrayController &c) { c.content()->insert(0, record("new")); },
         {3}},
        {"a row removed above moves the selection up",
         {3},
         [](ArrayController &c) { c.content()->removeAt(0); },
         {2}},
        {"an added object is selected", {1}, [](ArrayController &c) { c.addObject(record("new")); }, {5}},
        {"insert puts a new object at the selection", {1}, [](ArrayController &c) { c.insert(); }, {1}},
        {"a reset keeps the selected record",
         {1},
         [](ArrayController &c) {
             // Reversing A to E moves B from row 1 to row 3. The list object stays the same and
             // only its items are set anew, so the selection has to find its record again.
             QList<Value> items = c.content()->items();
             std::reverse(items.begin(), items.end());
             c.content()->setItems(items);
         },
         {3}},
        {"new content without the record selects the first row",
         {1},
         [](ArrayController &c) {
             // Neither new record is B, so there is nothing to follow and row 0 is chosen.
             c.setContent(records({"X", "Y"}));
         },
         {0}},
        {"removing a record not selected keeps the selection",
         {0},
         [](ArrayController &c) { c.removeObject(c.objectAt(4)); },
         {0}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        auto controller = controllerWith({"A", "B", "C", "D", "E"});
        ArrayControllerModel model(controller, {{"name", "name", "Name"}});
        // Listens to the model during the edit and aborts the test if the row signals and the row
        // count disagree, which a check of the end state could miss.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        controller->setSelectionIndexes(test.selected);
        test.edit(*controller);
        EXPECT_EQ(controller->selectionIndexes(), test.expected);
        EXPECT_EQ(model.rowCount(), controller->count());
    }
}

// Sends many kinds of list change through one model, then checks that a record is observed exactly
// once however many rows show it.
TEST(ArrayController, TableModelFollowsTheListAndItsRecords)
{
    auto controller = controllerWith({"A", "B"});
    ArrayControllerModel model(controller, {{"name", "name", "Name"}, {"price", "price", "Price"}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // These steps take the table from two rows to four, down to three, then to three new ones and
    // finally to one. Only the end is compared here; the tester watches the signals of each step
    // on the way.
    controller->add();
    controller->addObject(record("C"));
    controller->content()->replace(0, record("A2"));
    controller->content()->removeAt(1);
    controller->setContent(records({"X", "Y", "Z"}));
    controller->content()->setItems({record("Q")});
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data(), "Q");

    // The same record in two rows: an edit shows in both, and survives removing one of them.
    const DictionaryPtr q = controller->objectAt(0).toDictionary();
    controller->addObject(q);
    // Rows 0 and 1 are the same record. Dropping row 1 must not end the observation that row 0
    // still needs, nor leave a second one behind: the edit below would then give no signal or two.
    controller->content()->removeAt(1);
    // The earlier changes may have been counted too; only the coming edit is of interest.
    changed.clear();
    q->setValue("Q2", "name");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(model.index(0, 0).data(), "Q2");

    // A cell edit goes through the controller into the record.
    EXPECT_TRUE(model.setData(model.index(0, 1), 12));
    EXPECT_EQ(q->value("price"), Value(12));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), "Price");
}

// A stored -1 shows as partly checked, but a user can set only on or off. Every stored value goes
// through the same round: show, refuse the middle state, check, uncheck.
TEST(ArrayController, CheckBoxColumnsShowThreeStatesAndStoreTwo)
{
    struct Case {
        Value stored;
        Qt::CheckState shown;
    };
    const Case cases[] = {{1, Qt::Checked},    {0, Qt::Unchecked},     {-1, Qt::PartiallyChecked},
                          {true, Qt::Checked}, {false, Qt::Unchecked}, {Value(), Qt::Unchecked}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.stored.debugString().toStdString());
        auto row = Dictionary::create({{"name", "A"}});
        row->setValue(test.stored, "on");
        auto controller = std::make_shared<ArrayController>();
        controller->setContent(Array::create({row}));
        // The second argument is the key that is read and written, as the row has a value under
        // "on" and none under "exportEnabled".
        const auto column = ArrayControllerColumn::checkBoxColumn("exportEnabled", "on");
        ArrayControllerModel model(controller, {column});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const QModelIndex cell = model.index(0, 0);
        EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(test.shown));
        EXPECT_TRUE(cell.flags() & Qt::ItemIsUserCheckable);

        EXPECT_FALSE(model.setData(cell, int(Qt::PartiallyChecked), Qt::CheckStateRole));
        // Succeeds for rows that are already checked as well, so true means accepted, not changed.
        ASSERT_TRUE(model.setData(cell, int(Qt::Checked), Qt::CheckStateRole));
        // A boolean stays a boolean; a number becomes 1.
        const Value on = row->value("on");
        // A null has no boolean type to keep, so it becomes an integer like the numbers do.
        EXPECT_EQ(on.type(),
                  test.stored.type() == Value::Type::Bool ? Value::Type::Bool : Value::Type::Integer);
        EXPECT_EQ(on.toInt(), 1);
        ASSERT_TRUE(model.setData(cell, int(Qt::Unchecked), Qt::CheckStateRole));
        EXPECT_EQ(row->value("on").toInt(), 0);
    }
}

TEST(ArrayController, TableSelectionAndControllerSelectionFollowEachOther)
{
    auto controller = controllerWith({"A", "B", "C", "D", "E"});
    ArrayControllerModel model(controller, {{"name", "name", "Name"}});
    QTableView view;
    // Attaching also carries over the selection the controller already has, which is why row 0 is
    // selected in the view right away.
    model.attachView(&view);
    auto selectedRows = [&] {
        QList<int> rows;
        for (const QModelIndex &index : view.selectionModel()->selectedRows())
            rows << index.row();
        // The selection model promises no order for its rows, so they are sorted before the
        // comparison.
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(selectedRows(), QList<int>{0});

    // Stands in for a click on row 3 and tests the way from the view to the controller; the call
    // after it tests the way back.
    view.selectionModel()->select(model.index(3, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(controller->selectionIndexes(), QList<int>{3});

    controller->setSelectionIndexes({1, 2});
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));

    // A row removed above the selection moves both selections up by one, not two.
    controller->content()->removeAt(0);
    EXPECT_EQ(controller->selectionIndexes(), (QList<int>{0, 1}));
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1}));

    // Neither selected record is in the new list, so both sides fall back to its only row.
    controller->setContent(records({"X"}));
    EXPECT_EQ(selectedRows(), QList<int>{0});
}

TEST(ArrayController, ViewsCannotClearOrRemoveRecordsBehindTheControllersBack)
{
    // After a move drag a view removes or clears the rows it thinks were moved away; the
    // controller has already moved them, so the model refuses both.
    auto controller = controllerWith({"A", "B"});
    ArrayControllerModel model(controller, {{"name", "name", "Name"}});
    EXPECT_FALSE(model.removeRows(0, 1));
    // Empty values under both roles are how a view blanks a cell. This way in is refused, while an
    // ordinary cell edit through setData() is accepted.
    EXPECT_FALSE(
        model.setItemData(model.index(0, 0), {{Qt::DisplayRole, QVariant()}, {Qt::EditRole, QVariant()}}));
    EXPECT_EQ(names(*controller), (QStringList{"A", "B"}));
}

// Guards against work done row by row: with 2000 rows, an update of list or selection for every
// single row would show in the counts. Each edit may change the list once per run of adjacent rows
// and must report the selection once.
TEST(ArrayController, AnEditOfManyRowsIsOneChangeOfTheListAndOneSelectionUpdate)
{
    constexpr int Rows = 2000;
    QStringList rowNames;
    for (int i = 0; i < Rows; ++i)
        rowNames << QString::number(i);
    // The end is left out, so range(3, 503) gives the 500 rows 3 to 502.
    const auto range = [](int first, int end) {
        QList<int> rows;
        for (int i = first; i < end; ++i)
            rows << i;
        return rows;
    };
    struct Case {
        const char *name;
        QList<int> selected;
        std::function<void(ArrayController &)> edit;
        int listChanges;
        int rowsAfter;
        QList<int> selectionAfter;
    };
    // In the second case rows 10 to 1009 are one run of 1000 and rows 1500 and 1501 another, which
    // makes two list changes and 1002 rows fewer. Row 10 afterwards holds what was row 1010.
    // Removing everything still counts as one selection update, to an empty selection.
    const Case cases[] = {
        {"remove all", range(0, Rows), [](ArrayController &c) { c.remove(); }, 1, 0, {}},
        // One removal per run of adjacent rows; the row that took the first run's place is
        // selected.
        {"remove two runs",
         range(10, 1010) + QList<int>{1500, 1501},
         [](ArrayController &c) { c.remove(); },
         2,
         Rows - 1002,
         {10}},
        {"insert many",
         {0},
         [](ArrayController &c) {
             // The new rows go in at index 3 and become the selection, replacing row 0.
             QList<Value> added;
             for (int i = 0; i < 500; ++i)
                 added << record("new");
             c.insertObjects(added, 3);
         },
         1,
         Rows + 500,
         range(3, 503)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = controllerWith(rowNames);
        // Created before the tester and the view that point at it, so it is destroyed after them.
        auto model = std::make_unique<ArrayControllerModel>(
            controller, QList<ArrayControllerColumn>{{"name", "name", "Name"}});
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTableView view;
        model->attachView(&view);
        controller->setSelectionIndexes(c.selected);

        int listChanges = 0;
        // The counter's address serves as the key under which the observer is registered and later
        // removed.
        controller->content()->addObserver(&listChanges, [&](const Array::Change &change) {
            // A change is reported in more than one phase, so counting just the last one gives one
            // per change.
            if (change.phase == Array::Change::Phase::After)
                ++listChanges;
        });
        // Starts after the case's selection is set, so that setup is not counted with the edit.
        QSignalSpy selectionUpdates(controller.get(), &ArrayController::selectionChanged);
        c.edit(*controller);
        // The observer refers to a local counter and has to go before that counter does.
        controller->content()->removeObserver(&listChanges);

        EXPECT_EQ(listChanges, c.listChanges);
        EXPECT_EQ(selectionUpdates.count(), 1);
        EXPECT_EQ(controller->count(), c.rowsAfter);
        EXPECT_EQ(model->rowCount(), c.rowsAfter);
        EXPECT_EQ(controller->selectionIndexes(), c.selectionAfter);
        // Compares only how many rows the view has selected; which rows they are is checked on the
        // controller.
        EXPECT_EQ(view.selectionModel()->selectedRows().size(), c.selectionAfter.size());
    }
}
