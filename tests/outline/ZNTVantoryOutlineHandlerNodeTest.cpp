#include "OutlineTreeFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct StateCase {
    const char *what;
    const char *shape;
    const char *node;   // node to set, or nullptr for a plain derivation from the root
    int value;          // state given to setState
    const char *expect; // dump() afterwards
};

const StateCase stateCases[] = {
    {"a node with one leaf on and one off is mixed", "A(a1+ a2-)", nullptr, 0, "A:-1 a1:1 a2:0"},
    {"an only leaf decides its parent", "A(a1+)", nullptr, 0, "A:1 a1:1"},
    {"stale inner states are ignored", "A+(a1- a2-)", nullptr, 0, "A:0 a1:0 a2:0"},
    {"turning the second leaf on settles the parent and grandparent", "G(A(a1+ a2-) b+)", "a2", 1,
     "G:1 A:1 a1:1 a2:1 b:1"},
    {"a chain of single children follows its leaf on", "A(B(C(c)))", "c", 1, "A:1 B:1 C:1 c:1"},
    {"a chain of single children follows its leaf off", "A(B(C(c+)))", "c", 0, "A:0 B:0 C:0 c:0"},
    {"setting an inner node sets its whole subtree", "A(a1+ B(b1- b2+)) c-", "A", 0,
     "A:0 a1:0 B:0 b1:0 b2:0 c:0"},
    {"mixed given to setState is taken as on", "A(a1- a2-)", "A", -1, "A:1 a1:1 a2:1"},
    {"a change in one branch leaves a sibling branch alone", "A(a1+ a2-) B(b1+ b2-)", "a2", 1,
     "A:1 a1:1 a2:1 B:-1 b1:1 b2:0"},
    {"an empty inner-looking node counts as a leaf", "A(a1+ E) B", "E", -1, "A:1 a1:1 E:1 B:0"},
};

void PrintTo(const StateCase &c, std::ostream *os)
{
    *os << c.what;
}

class Derivation : public ::testing::TestWithParam<StateCase> {};

} // namespace

TEST_P(Derivation, LeavesDecideEveryInnerNode)
{
    const StateCase &c = GetParam();
    OutlineTree tree(QString::fromUtf8(c.shape));
    if (c.node)
        tree[QString::fromUtf8(c.node)]->setState(c.value);
    else
        tree.root->adjustMixedStateDownward();
    EXPECT_EQ(tree.dump(), QString::fromUtf8(c.expect)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Trees, Derivation, ::testing::ValuesIn(stateCases));

TEST(OutlineHandlerNode, AddChildChangesNoState)
{
    OutlineTree tree("A(a1+)");
    tree.root->adjustMixedStateDownward();
    auto added = ZNTVantoryOutlineHandlerNode::create("a2");
    tree["A"]->addChild(added);
    EXPECT_EQ(tree.dump(), "A:1 a1:1 a2:0");
    EXPECT_EQ(added->parent(), tree["A"]);
    tree["a1"]->setState(1);
    EXPECT_EQ(tree.dump(), "A:-1 a1:1 a2:0") << "the next setState derives the new leaf in";
}

TEST(OutlineHandlerNode, SelectedLeavesAreLeavesOnlyInDepthFirstOrder)
{
    OutlineTree tree("A(a1+ B(b1+ b2-) a2+) C(c1-) d+");
    tree.root->adjustMixedStateDownward();
    std::vector<ZNTVantoryOutlineHandlerNodePtr> leaves;
    auto &same = tree.root->appendSelectedLeavesToArray(leaves);
    EXPECT_EQ(&same, &leaves);
    EXPECT_EQ(OutlineTree::names(leaves), "a1 b1 a2 d");

    tree["A"]->setState(1);
    leaves.clear();
    EXPECT_EQ(OutlineTree::names(tree.root->appendSelectedLeavesToArray(leaves)), "a1 b1 b2 a2 d")
        << "the inner nodes A and B are on but never listed";

    tree.root->setState(0);
    leaves.clear();
    EXPECT_TRUE(tree.root->appendSelectedLeavesToArray(leaves).empty());
}

TEST(OutlineHandlerNode, UnlinkedNodeSetsOnlyItsOwnSubtree)
{
    auto parent = ZNTVantoryOutlineHandlerNode::create("P");
    auto leaf = ZNTVantoryOutlineHandlerNode::create("l");
    leaf->setState(1);
    parent->addChild(leaf);
    EXPECT_EQ(parent->state(), 0) << "nobody derived the parent yet";
    EXPECT_TRUE(parent->allDescendantsSelected());
    EXPECT_FALSE(parent->noDescendantsSelected());
}
