/*
 * Pins down the change notifications and value rules of the dictionary and array classes. A
 * KeyPathObserver watches a dotted path by observing the dictionaries along it, and has to move
 * its observers when one of them is replaced, appears or goes away. The tests count callbacks and
 * read observerCount() to find registrations left behind. The rest covers direct observers,
 * comparison and loose conversion of values, and the before and after notices of arrays.
 */
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyPathObserver.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Returns a root in which the path "panels.RW.headerEditorType" is complete, so an observer can
// attach at each level at once.
DictionaryPtr tree()
{
    auto rw = Dictionary::create({{"headerEditorType", "Markdown"}});
    auto panels = Dictionary::create({{"RW", rw}});
    return Dictionary::create({{"panels", panels}});
}

} // namespace

TEST(KeyPathObserver, FiresOncePerChangeOfTheLeaf)
{
    auto root = tree();
    int fired = 0;
    KeyPathObserver observer(root.get(), "panels.RW.headerEditorType", [&](const QString &) { ++fired; });
    // Changed on the inner dictionary directly, without passing the root; the next change goes
    // through the root's key path. Either route must fire exactly once.
    root->valueForKeyPath("panels.RW").toDictionary()->setValue("HTML", "headerEditorType");
    EXPECT_EQ(fired, 1);
    root->setValueForKeyPath("StyledText", "panels.RW.headerEditorType");
    EXPECT_EQ(fired, 2);
    // A sibling key in the same dictionary is changed, which must not count as a change of the
    // observed leaf.
    root->setValueForKeyPath("x", "panels.RW.other");
    EXPECT_EQ(fired, 2);
}

TEST(KeyPathObserver, FollowsAReplacedIntermediateDictionary)
{
    auto root = tree();
    // Held past its replacement, so that its observer count can still be read and a late change to
    // it can be tried.
    auto oldRW = root->valueForKeyPath("panels.RW").toDictionary();
    int fired = 0;
    KeyPathObserver observer(root.get(), "panels.RW.headerEditorType", [&](const QString &) { ++fired; });

    auto newRW = Dictionary::create({{"headerEditorType", "HTML"}});
    root->dictionary("panels")->setValue(newRW, "RW");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(oldRW->observerCount(), 0);

    oldRW->setValue("Markdown", "headerEditorType");
    EXPECT_EQ(fired, 1) << "the replaced dictionary is no longer observed";
    newRW->setValue("StyledText", "headerEditorType");
    EXPECT_EQ(fired, 2);

    // Replacing the top level re-attaches the whole chain.
    root->setValue(Dictionary::create({{"RW", Dictionary::create()}}), "panels");
    // The new RW is empty, so the leaf goes from a value to none. That counts as one change,
    // however many levels were swapped.
    EXPECT_EQ(fired, 3);
    root->setValueForKeyPath("HTML", "panels.RW.headerEditorType");
    EXPECT_EQ(fired, 4);
}

TEST(KeyPathObserver, MissingStepsAttachOnceTheyAppear)
{
    auto root = Dictionary::create();
    int fired = 0;
    KeyPathObserver observer(root.get(), "panels.RW.headerEditorType", [&](const QString &) { ++fired; });
    // Fires although the leaf still has no value, and so does the next step. A callback must
    // therefore expect to run while the observed path leads nowhere.
    root->setValue(Dictionary::create(), "panels");
    EXPECT_EQ(fired, 1);
    root->dictionary("panels")->setValue(Dictionary::create(), "RW");
    EXPECT_EQ(fired, 2);
    root->setValueForKeyPath("HTML", "panels.RW.headerEditorType");
    EXPECT_EQ(fired, 3);
}

TEST(KeyPathObserver, GoneAfterDetachOrDestruction)
{
    auto root = tree();
    auto rw = root->valueForKeyPath("panels.RW").toDictionary();
    int fired = 0;
    {
        KeyPathObserver observer(root.get(), "panels.RW.headerEditorType", [&](const QString &) { ++fired; });
        // The destructor still runs at the end of the block, so detaching first and destroying
        // afterwards has to work.
        observer.detach();
        rw->setValue("HTML", "headerEditorType");
        EXPECT_EQ(fired, 0);
    }
    {
        KeyPathObserver observer(root.get(), "panels.RW.headerEditorType", [&](const QString &) { ++fired; });
    }
    rw->setValue("Markdown", "headerEditorType");
    EXPECT_EQ(fired, 0);
    // Checked at both ends of the path, since an observer leaves registrations on the dictionaries
    // in between too.
    EXPECT_EQ(rw->observerCount(), 0);
    EXPECT_EQ(root->observerCount(), 0);
}

TEST(Observable, ObserverRemovedDuringNotificationIsNotCalled)
{
    auto d = Dictionary::create();
    int a = 0, b = 0;
    // Serves only by its address, as the key under which the second observer is added and removed;
    // its value is never read.
    int ownerB = 0;
    d->addObserver(&a, "k", [&](const QString &) {
        ++a;
        // Runs in the middle of the notification. The first observer was added first and is called
        // first, so the second is already removed when its turn comes and b stays 0.
        d->removeObserver(&ownerB);
    });
    d->addObserver(&ownerB, "k", [&](const QString &) { ++b; });
    d->setValue(1, "k");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST(Value, NumbersCompareNumericallyAndContainersByContent)
{
    // Booleans and numbers compare by numeric value, so true equals 1 and 2 equals 2.0, but a
    // number never equals its text form.
    EXPECT_EQ(Value(true), Value(1));
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_NE(Value(1), Value("1"));
    auto a = Dictionary::create({{"k", Array::create({1, "x"})}});
    auto b = a->deepCopy();
    EXPECT_EQ(Value(a), Value(b));
    EXPECT_FALSE(Value(a).isSame(Value(b)));
    // Appends to the array nested inside the copy. Had deepCopy() copied only the outer
    // dictionary, the count of a's array would become 3 too.
    b->array("k")->append(3);
    EXPECT_NE(Value(a), Value(b));
    EXPECT_EQ(a->array("k")->count(), 2) << "deep copies share nothing";
}

TEST(Value, LooseConversions)
{
    struct Case {
        Value v;
        qint64 i;
        double d;
        bool b;
        QString s;
    };
    const Case cases[] = {
        {Value("12abc"), 12, 12, true, "12abc"},
        {Value(" 3.5"), 3, 3.5, true, " 3.5"},
        {Value("yes"), 0, 0, true, "yes"},
        {Value(12.5), 12, 12.5, true, "12.5"},
        {Value(0.1), 0, 0.1, true, "0.1"},
        {Value(false), 0, 0, false, "0"},
        {Value(), 0, 0, false, ""},
        // Integers beyond a double's precision, and numbers beyond the integer range.
        {Value("9007199254740993"), 9007199254740993LL, 9007199254740992.0, true, "9007199254740993"},
        {Value("-99999999999999999999x"), std::numeric_limits<qint64>::min(), -1e20, true,
         "-99999999999999999999x"},
        {Value(1e300), std::numeric_limits<qint64>::max(), 1e300, true, "1e+300"},
        {Value(-1e300), std::numeric_limits<qint64>::min(), -1e300, true, "-1e+300"},
    };
    // Two rows guard the limits. "9007199254740993" is 2^53 + 1, which a double cannot hold, so
    // the integer must not be read by way of a double or it would end in 2. Numbers outside the
    // 64-bit range stop at its nearest end instead of wrapping.
    for (const Case &c : cases) {
        EXPECT_EQ(c.v.toInt(), c.i) << c.v.debugString().toStdString();
        EXPECT_DOUBLE_EQ(c.v.toDouble(), c.d) << c.v.debugString().toStdString();
        EXPECT_EQ(c.v.toBool(), c.b) << c.v.debugString().toStdString();
        EXPECT_EQ(c.v.toString(), c.s) << c.v.debugString().toStdString();
    }
}

TEST(Array, ObserversHearBeforeAndAfterEachChange)
{
    auto a = Array::create({1, 2, 3});
    QStringList log;
    a->addObserver(&log, [&](const Array::Change &c) {
        // Writes a change as kind, phase, index and count: "0b@3+1" is kind 0, before, one item at
        // index 3. Appending to three items thus names the place the new item is going to take,
        // while removeAt(0) logs kind 1 at index 0.
        log << QStringLiteral("%1%2@%3+%4")
                   .arg(int(c.kind))
                   .arg(c.phase == Array::Change::Phase::Before ? "b" : "a")
                   .arg(c.index)
                   .arg(c.count);
    });
    a->append(4);
    a->removeAt(0);
    EXPECT_EQ(log, QStringList({"0b@3+1", "0a@3+1", "1b@0+1", "1a@0+1"}));
    // The log's address was the key at registration, so the same address removes the observer. The
    // append that follows must leave the four notices as they are.
    a->removeObserver(&log);
    a->append(5);
    EXPECT_EQ(log.size(), 4);
}
