#include "Source/Outline/ZNTVantoryOutlineHandler.h"
#include "OutlineTreeFixture.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QKeyEvent>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// A picker-like subclass with a column of its own.
class CodeHandler final : public ZNTVantoryOutlineHandler {
public:
    using ZNTVantoryOutlineHandler::ZNTVantoryOutlineHandler;
    QStringList columnIdentifiers() const override { return {NameColumn, QStringLiteral("code")}; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && columnIdentifier(index.column()) == QLatin1String("code") &&
            role == Qt::DisplayRole)
            return nodeForIndex(index)->name().toUpper();
        return ZNTVantoryOutlineHandler::data(index, role);
    }
};

// Presses Space on the node's check box in a real tree view, as the author's click does.
void click(QTreeView &view, ZNTVantoryOutlineHandler &handler, ZNTVantoryOutlineHandlerNode *node)
{
    view.setCurrentIndex(handler.indexForNode(node));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
}

struct Fixture {
    OutlineTree tree{"Europe(Germany(Bavaria Berlin) France) Asia(Japan)"};
    CodeHandler handler{tree.root};
    QAbstractItemModelTester tester{&handler, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QTreeView view;
    Fixture()
    {
        tree.root->adjustMixedStateDownward();
        view.setModel(&handler);
        view.expandAll();
    }
    Qt::CheckState shown(const char *name) const
    {
        return Qt::CheckState(handler.indexForNode(tree[name]).data(Qt::CheckStateRole).toInt());
    }
};

} // namespace

TEST(OutlineHandler, InitWithRootNamesTheRootAndServesItsChildren)
{
    Fixture f;
    EXPECT_EQ(f.tree.root->name(), "%ROOT%");
    EXPECT_EQ(f.handler.rowCount(), 2);
    EXPECT_EQ(f.handler.columnCount(), 2);
    const QModelIndex germany = f.handler.index(0, 0, f.handler.index(0, 0));
    EXPECT_EQ(germany.data().toString(), "Germany");
    EXPECT_EQ(f.handler.rowCount(germany), 2);
    EXPECT_TRUE(f.handler.hasChildren(germany));
    EXPECT_FALSE(f.handler.hasChildren(f.handler.indexForNode(f.tree["France"])));
    EXPECT_EQ(germany.parent().data().toString(), "Europe");
    EXPECT_TRUE(f.handler.flags(germany).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(f.handler.flags(germany).testFlag(Qt::ItemIsUserTristate));

    const QModelIndex code = germany.siblingAtColumn(1);
    EXPECT_EQ(code.data().toString(), "GERMANY") << "the subclass answers its own column";
    EXPECT_FALSE(code.data(Qt::CheckStateRole).isValid()) << "only the name column has a check box";
    EXPECT_FALSE(f.handler.setData(code, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(f.handler.headerData(1, Qt::Horizontal).toString(), "code");
}

TEST(OutlineHandler, ClicksFollowTheThreeStateCycle)
{
    Fixture f;
    f.tree["Bavaria"]->setState(1);
    ASSERT_EQ(f.shown("Germany"), Qt::PartiallyChecked);
    ASSERT_EQ(f.shown("Europe"), Qt::PartiallyChecked);

    click(f.view, f.handler, f.tree["Germany"]);
    EXPECT_EQ(f.tree.dump(), "Europe:-1 Germany:1 Bavaria:1 Berlin:1 France:0 Asia:0 Japan:0")
        << "a click on a mixed box turns the subtree on";

    click(f.view, f.handler, f.tree["Germany"]);
    EXPECT_EQ(f.tree.dump(), "Europe:0 Germany:0 Bavaria:0 Berlin:0 France:0 Asia:0 Japan:0")
        << "a click on an on box turns it off";

    click(f.view, f.handler, f.tree["France"]);
    EXPECT_EQ(f.tree.dump(), "Europe:-1 Germany:0 Bavaria:0 Berlin:0 France:1 Asia:0 Japan:0")
        << "a click on an off box turns it on, never mixed";
    EXPECT_EQ(f.shown("Europe"), Qt::PartiallyChecked);

    click(f.view, f.handler, f.tree["Europe"]);
    EXPECT_EQ(OutlineTree::names(f.handler.selectedLeaves()), "Bavaria Berlin France");
}

TEST(OutlineHandler, AStateChangeReloadsEveryRow)
{
    Fixture f;
    QList<QModelIndex> changedParents;
    QObject::connect(&f.handler, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &top, const QModelIndex &) { changedParents << top.parent(); });
    f.handler.setData(f.handler.indexForNode(f.tree["Japan"]), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(changedParents.size(), 4) << "top level, Europe, Germany and Asia";
    EXPECT_EQ(f.shown("Asia"), Qt::Checked);
}

TEST(OutlineHandler, EmptyRootShowsNoRows)
{
    ZNTVantoryOutlineHandler handler(ZNTVantoryOutlineHandlerNode::create());
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(handler.rowCount(), 0);
    EXPECT_TRUE(handler.selectedLeaves().empty());
    EXPECT_FALSE(handler.index(0, 0).isValid());
}
