/*
 * Checks that values written by the keyed archiver come back with the same kind, content and
 * sharing, and that unusable data is refused with an error. Most tests build a graph, archive it
 * to bytes and read it back through the one-call form or an unarchiver of their own. Small test
 * classes, registered once for the suite, stand for a normal object, a decoder that refuses, one
 * that fails and a class nobody registered. The normal one keeps static counters of decoded and
 * living instances, which tests reset or compare with an earlier reading.
 */
#include "Platform/KeyedArchive.h"
#include "Platform/Array.h"
#include "Platform/ClassRegistry.h"
#include "Platform/Dictionary.h"
#include "Platform/Object.h"

#include "TestSupport.h"

#include <QCborStreamWriter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A small archivable object: a name and an optional child.
class Node final : public Object {
public:
    // The same text is the class name of an instance and the key its decoder is registered under.
    // If the two differed, an archived node would find no decoder.
    static constexpr auto Name = "KeyedArchiveTestNode";
    // Constructor and destructor keep the number of living nodes, which lets a test see whether a
    // refused archive left objects behind.
    Node() { ++alive; }
    ~Node() override { --alive; }
    QString className() const override { return QString::fromLatin1(Name); }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        coder.encodeObject(name, "name");
        coder.encodeObject(child, "child");
        coder.encodeInteger(weight, "weight");
    }
    // Reads the keys that encodeWithCoder writes, so a field added there has to be added here too.
    // The counter goes up once per decoded node, which shows whether two references led to one
    // decode or two.
    static ObjectPtr decode(KeyedUnarchiver &coder)
    {
        auto node = std::make_shared<Node>();
        node->name = coder.decodeString("name");
        node->child = coder.decodeObject("child");
        node->weight = coder.decodeInteger("weight");
        ++decodedCount;
        return node;
    }
    QString name;
    // A Value rather than a node pointer, so that a test can hang a plain container below an
    // object.
    Value child;
    qint64 weight = 0;
    // Both counters are shared by all tests in the process. A test has to reset this one, or
    // compare the other with an earlier reading, before relying on it.
    static inline int decodedCount = 0;
    static inline int alive = 0;
};

// A class whose decoder refuses every archive, and one that reports the archive unusable.
class Refusing final : public Object {
public:
    QString className() const override { return QStringLiteral("KeyedArchiveTestRefusing"); }
};
class Failing final : public Object {
public:
    QString className() const override { return QStringLiteral("KeyedArchiveTestFailing"); }
};
// It can be archived like the others, since writing needs no registration. The failure comes when
// the archive is read.
class Unregistered final : public Object {
public:
    QString className() const override { return QStringLiteral("KeyedArchiveTestUnregistered"); }
};

class KeyedArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto &registry = ClassRegistry::shared();
        registry.registerClass(Node::Name, "Object", &Node::decode);
        // A null result drops this one object and lets the rest of the archive decode.
        registry.registerClass("KeyedArchiveTestRefusing", "Object",
                               [](KeyedUnarchiver &) { return nullptr; });
        // The error counts even though an object is returned: the whole archive is then refused.
        registry.registerClass("KeyedArchiveTestFailing", "Object", [](KeyedUnarchiver &coder) {
            coder.failWithError("not usable");
            return std::make_shared<Failing>();
        });
    }

    // A failed decode is recorded as a test failure and a null value is returned, because a fatal
    // assertion cannot be used in a function that returns something. Callers therefore check the
    // result before they use it.
    static Value roundTrip(const Value &v)
    {
        QString error;
        const auto result = KeyedUnarchiver::unarchivedValue(KeyedArchiver::archivedData(v), &error);
        EXPECT_TRUE(result.has_value()) << error.toStdString();
        return result.value_or(Value());
    }

    // Builds a new tree at each call, so a test may change its own without touching another's. The
    // number of list entries is relied on by the deep copy test.
    static DictionaryPtr sampleTree()
    {
        auto node = std::make_shared<Node>();
        node->name = "leaf";
        node->weight = -7;
        // The values sit where kinds are easily mixed up or cut short: an integer one above 2^53,
        // the smallest 64-bit integer, a double without a fraction, a date with odd milliseconds,
        // and bytes that begin with a zero and so need an explicit length of 3.
        return Dictionary::create({
            {"text", "Grüße, \"quoted\""},
            {"empty", ""},
            {"int", 42},
            {"big", Q_INT64_C(9007199254740993)},
            {"negative", Q_INT64_C(-9223372036854775807) - 1},
            {"double", 3.0},
            {"fraction", 0.1},
            {"yes", true},
            {"no", false},
            {"date", QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000123))},
            {"data", QByteArray("\x00\x01\xff", 3)},
            {"styled", StyledText::fromHtml("<p><b>bold</b></p>")},
            {"list", Array::create({1, "two", Array::create({}), Dictionary::create({})})},
            {"node", node},
        });
    }
};

TEST_F(KeyedArchiveTest, KeepsEveryKindOfValueApart)
{
    const DictionaryPtr source = sampleTree();
    const DictionaryPtr copy = roundTrip(source).toDictionary();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->keys(), source->keys());

    struct Case {
        const char *key;
        Value::Type type;
    };
    const Case cases[] = {
        {"text", Value::Type::String},      {"empty", Value::Type::String},
        {"int", Value::Type::Integer},      {"big", Value::Type::Integer},
        {"negative", Value::Type::Integer}, {"double", Value::Type::Double},
        {"fraction", Value::Type::Double},  {"yes", Value::Type::Bool},
        {"no", Value::Type::Bool},          {"date", Value::Type::Date},
        {"data", Value::Type::Data},        {"styled", Value::Type::StyledText},
        {"list", Value::Type::Array},       {"node", Value::Type::Object},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const Value v = copy->value(c.key);
        // The kind is checked apart from the value, so a 3.0 that came back as the integer 3 would
        // be noticed however equality treats the two.
        EXPECT_EQ(v.type(), c.type);
        // The node comes back as another instance, so its fields are compared one by one below.
        if (c.type != Value::Type::Object) {
            EXPECT_EQ(v, source->value(c.key));
        }
    }
    // A detour through a double would round this to 9007199254740992.
    EXPECT_EQ(copy->value("big").toInt(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(copy->value("date").toDate().toMSecsSinceEpoch(), Q_INT64_C(1700000000123));
    EXPECT_EQ(copy->value("styled").toStyledText().html(), "<p><b>bold</b></p>");
    const auto node = copy->value("node").toObject<Node>();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name, "leaf");
    EXPECT_EQ(node->weight, -7);
    EXPECT_TRUE(node->child.isNull());
}

TEST_F(KeyedArchiveTest, TopLevelFieldsByKey)
{
    KeyedArchiver archiver;
    archiver.encodeBool(true, "flag");
    archiver.encodeInteger(-3, "count");
    archiver.encodeDouble(2.5, "ratio");
    archiver.encodeString("x", "label");
    // A null is written under its key. Reading it gives null, and containsValueForKey is what
    // tells it from a key that was not written.
    archiver.encodeObject(Value(), "nothing");
    KeyedUnarchiver unarchiver(archiver.finishEncoding());
    ASSERT_TRUE(unarchiver.isValid()) << unarchiver.errorString().toStdString();
    EXPECT_TRUE(unarchiver.decodeBool("flag"));
    EXPECT_EQ(unarchiver.decodeInteger("count"), -3);
    EXPECT_EQ(unarchiver.decodeDouble("ratio"), 2.5);
    EXPECT_EQ(unarchiver.decodeString("label"), "x");
    EXPECT_TRUE(unarchiver.containsValueForKey("nothing"));
    EXPECT_TRUE(unarchiver.decodeObject("nothing").isNull());
    EXPECT_FALSE(unarchiver.containsValueForKey("missing"));
    // A missing key reads as false or 0 and is no error, so an older archive without a field can
    // still be decoded.
    EXPECT_FALSE(unarchiver.decodeBool("missing"));
    EXPECT_EQ(unarchiver.decodeInteger("missing"), 0);
}

TEST_F(KeyedArchiveTest, SharedContainersAndObjectsStayShared)
{
    auto shared = Dictionary::create({{"k", 1}});
    auto list = Array::create({1, 2});
    auto node = std::make_shared<Node>();
    node->name = "shared";
    node->child = list;
    // The dictionary is reached three times, once from inside another dictionary. The list is
    // reached directly and as the node's child, so sharing has to hold across containers and
    // objects alike.
    auto root = Array::create({shared, shared, list, node, node, Dictionary::create({{"again", shared}})});

    Node::decodedCount = 0;
    const ArrayPtr copy = roundTrip(root).toArray();
    ASSERT_TRUE(copy);
    // Two references to the node, one decode.
    EXPECT_EQ(Node::decodedCount, 1);
    EXPECT_TRUE(copy->at(0).isSame(copy->at(1)));
    EXPECT_TRUE(copy->at(0).isSame(copy->at(5).toDictionary()->value("again")));
    EXPECT_TRUE(copy->at(3).isSame(copy->at(4)));
    EXPECT_TRUE(copy->at(3).toObject<Node>()->child.isSame(copy->at(2)));
    // Sharing is kept within the copy, but the copy has nothing in common with the source.
    EXPECT_FALSE(copy->at(0).isSame(Value(shared)));
}

TEST_F(KeyedArchiveTest, ArchiveOfManySharedReferencesStaysSmall)
{
    auto record = Dictionary::create({{"name", QString(200, QLatin1Char('x'))}});
    auto list = Array::create();
    for (int i = 0; i < 1000; ++i)
        list->append(record);
    // Written out each time, the 200-character names alone would take 200,000 bytes. The limit
    // leaves less than 5 bytes for each of the 1000 references.
    EXPECT_LT(KeyedArchiver::archivedData(list).size(), 5000);
}

// Archiving a cycle works, because a container already met is written as a reference. Reading it
// back is what must fail.
TEST_F(KeyedArchiveTest, AContainerInsideItselfIsRefusedAndNothingDecodedStaysAlive)
{
    const int aliveBefore = Node::alive;
    auto list = Array::create();
    // The first cycle runs from the list to the dictionary and back to the list; the second is a
    // dictionary that holds itself. Each has a node inside, so that a leaked cycle shows in the
    // count.
    auto viaList = Dictionary::create({{"node", std::make_shared<Node>()}, {"list", list}});
    list->append(viaList);
    auto direct = Dictionary::create({{"node", std::make_shared<Node>()}});
    direct->setValue(direct, "self");
    struct Case {
        const char *name;
        QByteArray data;
    };
    const Case cases[] = {
        {"through an array", KeyedArchiver::archivedData(list)},
        {"a dictionary in itself", KeyedArchiver::archivedData(direct)},
    };
    // Shared pointers do not free a cycle, so both are opened by hand once the archives exist as
    // bytes.
    list->clear(); // the test's own cycles
    direct->removeValue("self");
    viaList.reset();
    direct.reset();
    // Shows that the test's own graphs are gone. Otherwise the counts below would say nothing
    // about the decoder.
    ASSERT_EQ(Node::alive, aliveBefore);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(KeyedUnarchiver::unarchivedValue(c.data, &error).has_value());
        EXPECT_TRUE(error.contains("damaged")) << error.toStdString();
        // Nodes decoded before the cycle was noticed must be released again.
        EXPECT_EQ(Node::alive, aliveBefore);
    }
}

namespace {

// `chains` nested arrays of `depth` each, the innermost of each holding the one before: every
// chain is written out once, but the graph is as deep as all of them together.
ArrayPtr chainedArrays(int chains, int depth)
{
    // With 2 chains of 100, the first is 100 arrays around the number 1 and the second 100 arrays
    // around the first, which makes 200 levels. The root holds each chain as well, so the first is
    // already written when the second refers to it.
    auto root = Array::create();
    Value previous = 1;
    for (int k = 0; k < chains; ++k) {
        Value chain = previous;
        for (int i = 0; i < depth; ++i)
            chain = Array::create({chain});
        root->append(chain);
        previous = chain;
    }
    return root;
}

// An array holding the one before twice, `times` over: a few bytes, 2^times values.
ArrayPtr doubledArrays(int times)
{
    // Each step adds one array with two references to the one before. After 16 steps there are 16
    // arrays but 65,536 paths to the leaf.
    Value value = "leaf";
    for (int i = 0; i < times; ++i)
        value = Array::create({value, value});
    return value.toArray();
}

} // namespace

// A limit on the nesting of the written bytes would miss these graphs, since references make them
// deep or wide only once they are followed. The accepted cases keep the limits from being drawn
// too tightly.
TEST_F(KeyedArchiveTest, ReferencesCannotMakeAGraphDeeperOrBiggerThanAllowed)
{
    struct Case {
        const char *name;
        ArrayPtr graph;
        const char *error; // none: decodes
    };
    const Case cases[] = {
        {"two chains of 100, 200 deep", chainedArrays(2, 100), nullptr},
        {"five chains of 100, 500 deep", chainedArrays(5, 100), "nested too deeply"},
        {"a value doubled 16 times", doubledArrays(16), nullptr},
        {"a value doubled 60 times", doubledArrays(60), "damaged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = KeyedArchiver::archivedData(c.graph);
        // All four archives are small, so a refusal cannot be put down to the amount of data.
        EXPECT_LT(data.size(), 3000);
        QString error;
        const std::optional<Value> decoded = KeyedUnarchiver::unarchivedValue(data, &error);
        if (!c.error) {
            ASSERT_TRUE(decoded.has_value()) << error.toStdString();
            // Equal bytes show that the decoded graph has the same content and the same sharing,
            // without following each path through it.
            EXPECT_EQ(KeyedArchiver::archivedData(*decoded), data);
            continue;
        }
        EXPECT_FALSE(decoded.has_value());
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    }
}

// CBOR text is UTF-8, which has no form for half a surrogate pair. Replacing the halves by a
// substitute character would make the first two keys equal and lose an entry. The third key holds
// a proper pair and has to survive as well.
TEST_F(KeyedArchiveTest, TextsWithLoneSurrogatesStayExactlyAsTheyWere)
{
    const QString high = QStringLiteral("size ") + QChar(0xD800);
    const QString low = QStringLiteral("size ") + QChar(0xDC00);
    const QString pair = QStringLiteral("size ") + QChar(0xD83D) + QChar(0xDE00);
    auto source = Dictionary::create({{high, 1}, {low, 2}, {pair, 3}, {"text", QChar(0xDFFF) + high}});
    const DictionaryPtr copy = roundTrip(source).toDictionary();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->keys(), source->keys());
    EXPECT_EQ(*copy, *source);
    EXPECT_EQ(copy->string("text"), QChar(0xDFFF) + high);
}

TEST_F(KeyedArchiveTest, DeepCopySharesNothingMutable)
{
    const DictionaryPtr source = sampleTree();
    const DictionaryPtr copy = KeyedArchive::deepCopy(source).toDictionary();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_FALSE(copy->value("list").isSame(source->value("list")));
    EXPECT_FALSE(copy->value("node").isSame(source->value("node")));
    // Appending to the copy's list must leave the source with its 4 entries.
    copy->array("list")->append("more");
    EXPECT_EQ(source->array("list")->count(), 4);
}

TEST_F(KeyedArchiveTest, ARefusedObjectDecodesAsNull)
{
    auto root = Dictionary::create({{"refused", std::make_shared<Refusing>()}, {"kept", 1}});
    const DictionaryPtr copy = roundTrip(root).toDictionary();
    ASSERT_TRUE(copy);
    // The null that stands for the refused object leaves no entry in the dictionary, and its
    // neighbour is kept.
    EXPECT_FALSE(copy->contains("refused"));
    EXPECT_EQ(copy->value("kept"), Value(1));
}

TEST_F(KeyedArchiveTest, DamagedOrForeignDataFailsCleanly)
{
    const QByteArray good = KeyedArchiver::archivedData(sampleTree());
    QByteArray trailing = good;
    trailing.append('\0');

    // Well-formed CBOR with a root key but without the version entry of an archive.
    QByteArray foreign;
    {
        QCborStreamWriter writer(&foreign);
        writer.startMap(1);
        writer.append(QLatin1StringView("root"));
        writer.append(1);
        writer.endMap();
    }
    QByteArray newer = good;
    // The version is the integer after "$version"; 1 is the byte 0x01.
    const qsizetype at = newer.indexOf("$version") + 8;
    ASSERT_EQ(newer.at(at), '\x01');
    newer[at] = '\x02';

    // Both objects sit inside an array, to show that one such element makes the whole archive fail
    // and is not just read as null.
    auto unregistered = KeyedArchiver::archivedData(Array::create({std::make_shared<Unregistered>()}));
    auto failing = KeyedArchiver::archivedData(Array::create({std::make_shared<Failing>()}));

    struct Case {
        const char *name;
        QByteArray data;
    };
    const Case cases[] = {
        {"empty", QByteArray()},      {"plain text", QByteArray("hello, world")},
        {"foreign CBOR", foreign},    {"newer version", newer},
        {"trailing bytes", trailing}, {"unknown class", unregistered},
        {"decoder failure", failing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(KeyedUnarchiver::unarchivedValue(c.data, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

// Tries each length from 0 up to one byte less than the whole. A cut archive has to be found
// invalid on construction, and asking it for the root must then give null.
TEST_F(KeyedArchiveTest, EveryTruncationFailsWithoutHandingOnObjects)
{
    const QByteArray good = KeyedArchiver::archivedData(sampleTree());
    for (qsizetype n = 0; n < good.size(); ++n) {
        Node::decodedCount = 0;
        KeyedUnarchiver unarchiver(good.left(n));
        ASSERT_FALSE(unarchiver.isValid()) << "prefix of " << n << " bytes";
        EXPECT_TRUE(unarchiver.decodeObject("root").isNull());
    }
}

TEST_F(KeyedArchiveTest, RandomBytesAndFlippedBytesNeverCrash)
{
    // The fixed seed gives the same data in each run, so a failure can be repeated.
    QRandomGenerator random(20250101);
    const QByteArray good = KeyedArchiver::archivedData(sampleTree());
    int accepted = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray data;
        // Odd rounds are pure noise of 1 to 299 bytes. Even rounds overwrite 1 to 3 bytes of a
        // good archive, which gets further into the reader than noise does.
        if (round % 2) {
            data.resize(random.bounded(1, 300));
            for (char &c : data)
                c = char(random.bounded(256));
        } else {
            data = good;
            for (int flips = random.bounded(1, 4); flips > 0; --flips)
                data[random.bounded(int(data.size()))] = char(random.bounded(256));
        }
        KeyedUnarchiver unarchiver(data);
        if (unarchiver.isValid()) {
            ++accepted; // a flip inside a text or number still gives an archive
        } else {
            EXPECT_FALSE(unarchiver.errorString().isEmpty());
        }
    }
    // Each kind has 1000 rounds. Staying below that number means that not even all the slightly
    // changed archives could have passed.
    EXPECT_LT(accepted, 1000);
}

// Here the nesting is in the written data itself, 1000 arrays deep, with no references involved.
// The reader must stop with an error before its own recursion gets that deep.
TEST_F(KeyedArchiveTest, DeepNestingIsRefused)
{
    Value v = 1;
    for (int i = 0; i < 1000; ++i)
        v = Array::create({v});
    QString error;
    EXPECT_FALSE(KeyedUnarchiver::unarchivedValue(KeyedArchiver::archivedData(v), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
