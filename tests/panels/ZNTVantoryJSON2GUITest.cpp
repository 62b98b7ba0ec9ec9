// The panel generator: defaults, storage, layout, controls bound to the settings, the
// plug-in's observation of every shown value, and the refused descriptions.

#include "PanelFixtures.h"
#include "TestSupport.h"

#include "Host/Views/RWMarkdownView.h"
#include "Platform/Array.h"
#include "Platform/Dispatch.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/Color.h"
#include "Source/Editor/ZNTVantoryJSON2GUI.h"
#include "Source/Editor/ZNTVantoryNumberFormatter.h"
#include "Source/Editor/ZNTVantoryPanelColorWell.h"
#include "Source/Editor/ZNTVantoryPanelTokenField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// One section of every shown kind, a hidden item, a PHP item and an untitled heading.
const QByteArray EveryKind = R"([
    {"type": "section", "title": "Shop", "key": "general", "items": [
        {"type": "title", "title": "Heading"},
        {"type": "hidden", "key": "helperFolder", "default": "PayPal"},
        {"type": "text", "key": "shopName", "title": "Name", "tooltip": "The shop's name", "default": "My Shop"},
        {"type": "text", "key": "notes", "title": "Notes", "rows": 3, "default": ""},
        {"type": "password", "key": "secret", "title": "Secret", "default": ""},
        {"type": "checkbox", "key": "open", "title": "Open", "default": true},
        {"type": "number", "key": "perPage", "title": "Per page", "default": 12, "min": 0, "max": 100},
        {"type": "color", "key": "accent", "title": "Accent", "default": "#1e87f0"},
        {"type": "array", "key": "tags", "title": "Tags", "default": ["a", "b"]},
        {"type": "countries", "key": "countries", "title": "Countries"},
        {"type": "markdown", "key": "disclaimer", "title": "Disclaimer", "rows": 2, "default": "Read *this*."},
        {"type": "select", "key": "mode", "title": "Mode", "default": "b", "values": [
            {"title": "A", "key": "a"}, {"title": "B", "key": "b"}]},
        {"type": "text", "key": "VT_EMAIL_FROM_ADDRESS", "title": "From", "exportTarget": "PHP"}
    ]}
])";

struct BuiltPanel {
    explicit BuiltPanel(const QByteArray &json, const QString &groupName = QStringLiteral("settings"),
                        bool selected = true)
        : page(selected)
        , file(json)
        , view(placeholderView())
        , group(page.group(groupName))
        , generator(ZNTVantoryJSON2GUI::initWithParentPlugin(page.plugin))
    {
        generator->populateView(view.get(), file.path(), group);
        page.document->clearChanges();
    }
    template <typename T> T *control(const QString &key) const { return view->findChild<T *>(key); }
    QList<QGroupBox *> boxes() const { return view->findChildren<QGroupBox *>(); }
    DictionaryPtr section(const QString &key) const { return group->dictionary(key); }

    PanelPage page;
    DescriptionFile file;
    std::unique_ptr<QWidget> view;
    DictionaryPtr group;
    std::shared_ptr<ZNTVantoryJSON2GUI> generator;
};

} // namespace

TEST(ZNTVantoryJSON2GUITest, NewPageGetsEveryDefault)
{
    const EmailAddressScope email(QStringLiteral("owner@example.com"));
    const BuiltPanel panel(EveryKind);
    const DictionaryPtr general = panel.section("general");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->value("helperFolder"), Value("PayPal"));
    EXPECT_EQ(general->value("shopName"), Value("My Shop"));
    EXPECT_EQ(general->value("open"), Value(true));
    EXPECT_EQ(general->value("perPage"), Value(12));
    EXPECT_EQ(general->value("accent"), Value("#1e87f0"));
    EXPECT_EQ(general->value("tags").toStringList(), QStringList({"a", "b"}));
    ASSERT_TRUE(general->value("countries").isArray());
    EXPECT_TRUE(general->array("countries")->isEmpty());
    EXPECT_EQ(general->value("disclaimer_MARKDOWN"), Value("Read *this*."));
    EXPECT_EQ(general->value("disclaimer"), Value("Read *this*."));
    EXPECT_EQ(general->value("mode"), Value("b"));
    // The PHP item lives in panels.PHP.config, not in the section.
    EXPECT_FALSE(general->contains("VT_EMAIL_FROM_ADDRESS"));
    EXPECT_EQ(panel.page.plugin->panels()->valueForKeyPath("PHP.config.VT_EMAIL_FROM_ADDRESS"),
              Value("owner@example.com"));
}

TEST(ZNTVantoryJSON2GUITest, SenderAddressIsEmptyWhenTheHostHasNone)
{
    const EmailAddressScope email(std::nullopt);
    const BuiltPanel panel(EveryKind);
    EXPECT_EQ(panel.page.plugin->panels()->valueForKeyPath("PHP.config.VT_EMAIL_FROM_ADDRESS"), Value(""));
}

TEST(ZNTVantoryJSON2GUITest, ReopenedPageKeepsItsValuesButHiddenOnesAreReset)
{
    PanelPage page; // selected: building the panel must not mark it changed
    const DictionaryPtr group = page.group("settings");
    const DictionaryPtr general = Dictionary::create(
        {{"shopName", "Stored"}, {"open", false}, {"helperFolder", "../elsewhere"}, {"mode", "a"}});
    group->setValue(general, "general");
    const DictionaryPtr config = Dictionary::create({{"VT_EMAIL_FROM_ADDRESS", "kept@example.com"}});
    page.branch("PHP")->setValue(config, "config");
    const DescriptionFile file(EveryKind);
    const auto view = placeholderView();
    ZNTVantoryJSON2GUI(page.plugin).populateView(view.get(), file.path(), group);

    EXPECT_EQ(general->value("shopName"), Value("Stored"));
    EXPECT_EQ(general->value("open"), Value(false));
    EXPECT_EQ(general->value("mode"), Value("a"));
    EXPECT_EQ(general->value("helperFolder"), Value("PayPal"));
    EXPECT_EQ(config->value("VT_EMAIL_FROM_ADDRESS"), Value("kept@example.com"));
    EXPECT_EQ(view->findChild<QLineEdit *>("shopName")->text(), "Stored");
    EXPECT_FALSE(view->findChild<QCheckBox *>("open")->isChecked());
    EXPECT_EQ(page.changes(), 0);
}

TEST(ZNTVantoryJSON2GUITest, ListKeptAsTextBecomesItsTokens)
{
    PanelPage page;
    const DictionaryPtr group = page.group("settings");
    const DictionaryPtr general = Dictionary::create({{"tags", "red, green,blue"}});
    group->setValue(general, "general");
    const DescriptionFile file(EveryKind);
    const auto view = placeholderView();
    ZNTVantoryJSON2GUI(page.plugin).populateView(view.get(), file.path(), group);
    EXPECT_EQ(general->value("tags").toStringList(), QStringList({"red", "green", "blue"}));
    EXPECT_EQ(view->findChild<ZNTVantoryPanelTokenField *>("tags")->tokens(),
              QStringList({"red", "green", "blue"}));
}

TEST(ZNTVantoryJSON2GUITest, DefaultListsAreNotSharedBetweenPages)
{
    const BuiltPanel first(EveryKind);
    const BuiltPanel second(EveryKind);
    first.section("general")->array("tags")->append("c");
    EXPECT_EQ(second.section("general")->value("tags").toStringList(), QStringList({"a", "b"}));
}

TEST(ZNTVantoryJSON2GUITest, ExportTargetCreatesTheConfigWithoutTheSection)
{
    PanelPage page;
    const DictionaryPtr group = page.group("settings");
    const DescriptionFile file(R"([{"type": "section", "title": "Mail", "items": [
        {"type": "number", "key": "VT_EMAIL_SMTP_PORT", "default": 587, "exportTarget": "PHP"}]}])");
    const auto view = placeholderView();
    ZNTVantoryJSON2GUI(page.plugin).populateView(view.get(), file.path(), group);
    EXPECT_TRUE(group->isEmpty());
    EXPECT_EQ(page.plugin->panels()->valueForKeyPath("PHP.config.VT_EMAIL_SMTP_PORT"), Value(587));
}

TEST(ZNTVantoryJSON2GUITest, LaysOutBoxesAndRowsFromTheTop)
{
    const BuiltPanel panel(R"([
        {"type": "section", "title": "First", "key": "one", "items": [
            {"type": "text", "key": "short", "title": "Short"},
            {"type": "text", "key": "tall", "title": "Tall", "rows": 3}]},
        {"type": "note"},
        {"type": "section", "title": "Second", "key": "two", "items": [
            {"type": "checkbox", "key": "flag", "title": "Flag"}]}
    ])");
    const QList<QGroupBox *> boxes = panel.boxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0)->title(), "First");
    EXPECT_EQ(boxes.at(0)->geometry(), QRect(0, 40, 560, 139));
    EXPECT_EQ(boxes.at(1)->geometry(), QRect(0, 40 + 139 + 8, 560, 65));

    EXPECT_EQ(panel.control<QLineEdit>("short")->geometry(), QRect(200, 35, 350, 22));
    EXPECT_EQ(panel.control<QPlainTextEdit>("tall")->geometry(), QRect(200, 35 + 22 + 8, 350, 66));
    QLabel *tallLabel = nullptr;
    for (QLabel *label : boxes.at(0)->findChildren<QLabel *>())
        if (label->text() == "Tall")
            tallLabel = label;
    ASSERT_TRUE(tallLabel);
    // The label of a multi-row field stands on its top row.
    EXPECT_EQ(tallLabel->geometry(), QRect(10, 65, 200, 22));
    EXPECT_EQ(panel.control<QCheckBox>("flag")->geometry(), QRect(10, 35, 350, 22));

    // Twice the scroll view's height, scrolled to the top.
    auto *scrollView = panel.view->findChild<QScrollArea *>();
    ASSERT_TRUE(scrollView);
    EXPECT_EQ(scrollView->widget()->minimumHeight(), 800);
    EXPECT_EQ(scrollView->verticalScrollBar()->value(), 0);
}

TEST(ZNTVantoryJSON2GUITest, LongPanelKeepsItsLastBoxReachable)
{
    // One box taller than twice the view: the document must reach below the box.
    QByteArray items;
    for (int i = 0; i < 40; ++i)
        items +=
            QByteArray(i ? "," : "") + "{\"type\": \"text\", \"key\": \"k" + QByteArray::number(i) + "\"}";
    const BuiltPanel panel("[{\"type\": \"section\", \"key\": \"s\", \"items\": [" + items + "]}]");
    const QGroupBox *box = panel.boxes().first();
    const QWidget *document = panel.view->findChild<QScrollArea *>()->widget();
    EXPECT_GE(document->minimumHeight(), box->geometry().bottom() + 1);
}

TEST(ZNTVantoryJSON2GUITest, SelectShowsTheStoredChoice)
{
    const struct {
        const char *name;
        Value stored;
        int shown;
        Value after;
        bool changesThePage; // only a replaced value is an edit
    } cases[] = {{"third choice", Value("c"), 2, Value("c"), false},
                 {"last of equal keys", Value("a"), 3, Value("a"), false},
                 {"unknown key", Value("zz"), 0, Value("a"), true},
                 {"not a text", Value(7), 0, Value("a"), true}};
    for (const auto &c : cases) {
        PanelPage page;
        const DictionaryPtr group = page.group("settings");
        const DictionaryPtr section = Dictionary::create({{"mode", c.stored}});
        group->setValue(section, "s");
        const DescriptionFile file(R"([{"type": "section", "key": "s", "items": [
            {"type": "select", "key": "mode", "values": [
                {"title": "A", "key": "a"}, {"title": "B", "key": "b"}, {"title": "C", "key": "c"},
                {"title": "A again", "key": "a"}]}]}])");
        const auto view = placeholderView();
        ZNTVantoryJSON2GUI(page.plugin).populateView(view.get(), file.path(), group);
        auto *popUp = view->findChild<QComboBox *>("mode");
        ASSERT_TRUE(popUp) << c.name;
        EXPECT_EQ(popUp->count(), 4) << c.name;
        EXPECT_EQ(popUp->currentIndex(), c.shown) << c.name;
        EXPECT_EQ(section->value("mode"), c.after) << c.name;
        EXPECT_EQ(page.changes() > 0, c.changesThePage) << c.name;
    }
}

TEST(ZNTVantoryJSON2GUITest, SelectChoiceStoresItsKeyAndWithoutValuesKeepsTheStoredOne)
{
    BuiltPanel panel(EveryKind);
    auto *popUp = panel.control<QComboBox>("mode");
    popUp->setCurrentIndex(0);
    EXPECT_EQ(panel.section("general")->value("mode"), Value("a"));
    EXPECT_GE(panel.page.changes(), 1);

    PanelPage page;
    const DictionaryPtr group = page.group("settings");
    const DictionaryPtr section = Dictionary::create({{"mode", "kept"}});
    group->setValue(section, "s");
    const DescriptionFile file(
        R"([{"type": "section", "key": "s", "items": [{"type": "select", "key": "mode"}]}])");
    const auto view = placeholderView();
    ZNTVantoryJSON2GUI(page.plugin).populateView(view.get(), file.path(), group);
    EXPECT_EQ(view->findChild<QComboBox *>("mode")->count(), 0);
    EXPECT_EQ(section->value("mode"), Value("kept"));
}

TEST(ZNTVantoryJSON2GUITest, NumberFormatterFormatsAndChecks)
{
    const struct {
        int decimals;
        const char *format;
        Value stored;
        const char *shown;
    } formats[] = {
        {0, "0", Value(3.6), "4"}, {2, "0.##", Value(2.5), "2.5"}, {2, "0.##", Value(1.239), "1.24"}};
    for (const auto &f : formats) {
        const auto formatter = ZNTVantoryNumberFormatter::panelFormatter(f.decimals, {}, {});
        EXPECT_EQ(formatter.format(), f.format);
        EXPECT_EQ(formatter.stringForObjectValue(f.stored), f.shown);
    }

    const auto bounded = ZNTVantoryNumberFormatter::panelFormatter(0, 1.0, 100.0);
    const struct {
        const char *typed;
        bool accepted;
        Value stored;
    } entries[] = {{"42", true, Value(42)}, {" 7 ", true, Value(7)}, {"0", false, {}},
                   {"101", false, {}},      {"abc", false, {}},      {"", true, Value()}};
    for (const auto &e : entries) {
        Value stored("untouched");
        QString error;
        EXPECT_EQ(bounded.getObjectValue(&stored, e.typed, &error), e.accepted) << e.typed;
        if (e.accepted)
            EXPECT_EQ(stored, e.stored) << e.typed;
        else
            EXPECT_FALSE(error.isEmpty()) << e.typed;
    }
}

TEST(ZNTVantoryJSON2GUITest, NumberFieldStoresWhatIsTypedWithinItsBounds)
{
    BuiltPanel panel(EveryKind);
    auto *field = panel.control<QLineEdit>("perPage");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "12");
    // Stored as typed, as a number, before editing ends.
    field->setText("30");
    EXPECT_EQ(panel.section("general")->value("perPage"), Value(30));
    EXPECT_EQ(panel.section("general")->value("perPage").type(), Value::Type::Integer);
    // Out of bounds or no number: nothing is stored, and when editing ends the field shows
    // the stored value again.
    for (const char *typed : {"300", "3x"}) {
        SCOPED_TRACE(typed);
        field->setText(typed);
        EXPECT_EQ(panel.section("general")->value("perPage"), Value(30));
        emit field->editingFinished();
        EXPECT_EQ(panel.section("general")->value("perPage"), Value(30));
        EXPECT_EQ(field->text(), "30");
        const Binding *binding = Binding::bindingFor(field);
        ASSERT_TRUE(binding);
        EXPECT_FALSE(binding->lastError().isEmpty());
    }
}

TEST(ZNTVantoryJSON2GUITest, EveryShownControlWritesItsValueAndMarksThePageChanged)
{
    BuiltPanel panel(EveryKind);
    const DictionaryPtr general = panel.section("general");
    const struct {
        const char *key;
        std::function<void(const BuiltPanel &)> edit;
        Value expected;
    } edits[] = {
        {"shopName", [](const BuiltPanel &p) { p.control<QLineEdit>("shopName")->setText("Edited"); },
         Value("Edited")},
        {"notes", [](const BuiltPanel &p) { p.control<QPlainTextEdit>("notes")->setPlainText("a\nb"); },
         Value("a\nb")},
        {"secret", [](const BuiltPanel &p) { p.control<QLineEdit>("secret")->setText("pw"); }, Value("pw")},
        {"open", [](const BuiltPanel &p) { p.control<QCheckBox>("open")->setChecked(false); }, Value(false)},
        {"accent",
         [](const BuiltPanel &p) {
             p.control<ZNTVantoryPanelColorWell>("accent")->setColor(QColor(255, 0, 16));
         },
         Value("#ff0010")},
    };
    for (const auto &e : edits) {
        panel.page.document->clearChanges();
        e.edit(panel);
        EXPECT_EQ(general->value(e.key), e.expected) << e.key;
        EXPECT_GE(panel.page.changes(), 1) << e.key;
    }

    panel.page.document->clearChanges();
    panel.control<ZNTVantoryPanelTokenField>("tags")->setPlainText("x, y ,, z");
    EXPECT_EQ(general->value("tags").toStringList(), QStringList({"x", "y", "z"}));
    EXPECT_GE(panel.page.changes(), 1);

    // Edits elsewhere reach the controls.
    general->setValue(Array::fromStrings({"DE", "AT"}), "countries");
    EXPECT_EQ(panel.control<ZNTVantoryPanelTokenField>("countries")->tokens(), QStringList({"DE", "AT"}));
    EXPECT_TRUE(panel.control<ZNTVantoryPanelTokenField>("countries")->isReadOnly());
}

TEST(ZNTVantoryJSON2GUITest, MarkdownEditStoresTextAndHTML)
{
    BuiltPanel panel(EveryKind);
    auto *markdown = panel.control<RWMarkdownView>("disclaimer");
    ASSERT_TRUE(markdown);
    EXPECT_EQ(markdown->string(), "Read *this*.");
    markdown->setPlainText("Accept the **terms**.");
    const DictionaryPtr general = panel.section("general");
    EXPECT_EQ(general->value("disclaimer_MARKDOWN"), Value("Accept the **terms**."));
    EXPECT_EQ(general->value("disclaimer"), Value("<p>Accept the <strong>terms</strong>.</p>\n"));
    EXPECT_GE(panel.page.changes(), 1);
}

TEST(ZNTVantoryJSON2GUITest, ObservesEveryShownKeyButNeverTitlesOrHiddenItems)
{
    const BuiltPanel panel(EveryKind);
    const auto &observations = panel.page.plugin->panelsVisibleKeys();
    QMap<const Dictionary *, QStringList> keys;
    for (const auto &observation : observations)
        keys[observation.identity] += observation.keys;
    EXPECT_EQ(keys.value(panel.section("general").get()),
              QStringList({"shopName", "notes", "secret", "open", "perPage", "accent", "tags", "countries",
                           "disclaimer", "mode"}));
    EXPECT_EQ(keys.value(panel.page.branch("PHP")->dictionary("config").get()),
              QStringList({"VT_EMAIL_FROM_ADDRESS"}));

    // A hidden value set from elsewhere is not an edit of the page.
    panel.section("general")->setValue("Other", "helperFolder");
    EXPECT_EQ(panel.page.changes(), 0);
}

TEST(ZNTVantoryJSON2GUITest, EditsMarkThePageChangedOnlyOnceThePluginIsSelected)
{
    BuiltPanel panel(EveryKind, QStringLiteral("settings"), false);
    panel.control<QLineEdit>("shopName")->setText("Before");
    EXPECT_EQ(panel.page.changes(), 0);
    panel.page.plugin->pluginWasSelected();
    panel.control<QLineEdit>("shopName")->setText("After");
    EXPECT_EQ(panel.page.changes(), 1);
}

TEST(ZNTVantoryJSON2GUITest, UnknownTypeShowsItsLabelAndIsStillObserved)
{
    const LogCapture log;
    const BuiltPanel panel(R"([{"type": "section", "key": "s", "items": [
        {"type": "slider", "key": "level", "title": "Level", "default": 3}]}])");
    EXPECT_TRUE(log.lines().contains("Vantory: unknown type 'slider' found"));
    EXPECT_EQ(panel.section("s")->value("level"), Value(3));
    EXPECT_EQ(panel.boxes().first()->findChildren<QLabel *>().size(), 1);
    panel.section("s")->setValue(4, "level");
    EXPECT_EQ(panel.page.changes(), 1);
}

TEST(ZNTVantoryJSON2GUITest, RefusedDescriptionsAddAndStoreNothing)
{
    const struct {
        const char *name;
        QByteArray json;
        QString logLine;
    } cases[] = {
        {"parse error", "[{\"type\": \"section\",", "Vantory: Error parsing panel generation info ("},
        {"missing branch",
         R"([{"type": "section", "key": "s", "items": [{"type": "text", "key": "a", "default": "x"},
             {"type": "text", "key": "b", "exportTarget": "SQL"}]}])",
         "Vantory: Invalid exportTarget 'SQL'"},
        {"section without key",
         R"([{"type": "section", "key": "s", "items": [{"type": "text", "key": "a", "default": "x"}]},
             {"type": "section", "title": "Keyless", "items": [{"type": "text", "key": "b"}]}])",
         "Vantory: Invalid key for section 'Keyless'"},
    };
    for (const auto &c : cases) {
        const LogCapture log;
        PanelPage page;
        const DictionaryPtr group = page.group("settings");
        const DescriptionFile file(c.json);
        const auto view = placeholderView();
        ZNTVantoryJSON2GUI(page.plugin).populateView(view.get(), file.path(), group);
        const QStringList lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString &l) { return l.startsWith(c.logLine); }))
            << c.name << ": " << lines.join('\n').toStdString();
        EXPECT_TRUE(view->children().isEmpty()) << c.name;
        EXPECT_TRUE(group->isEmpty()) << c.name;
        EXPECT_TRUE(page.plugin->panelsVisibleKeys().empty()) << c.name;
    }
}

TEST(ZNTVantoryJSON2GUITest, QueuedBuildRunsOnTheMainQueueAndSkipsAClosedView)
{
    PanelPage page;
    const DescriptionFile file(EveryKind);
    const auto generator = ZNTVantoryJSON2GUI::initWithParentPlugin(page.plugin);
    auto view = placeholderView();
    auto closed = placeholderView();
    const DictionaryPtr group = page.group("settings");
    const DictionaryPtr other = page.group("payment");
    ZNTVantoryJSON2GUI::populateViewLater(generator, view.get(), file.path(), group);
    ZNTVantoryJSON2GUI::populateViewLater(generator, closed.get(), file.path(), other);
    closed.reset();
    EXPECT_TRUE(group->isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !group->isEmpty(); }));
    Dispatch::waitForGlobalQueues();
    TestSupport::processEvents();
    EXPECT_TRUE(view->findChild<QScrollArea *>());
    EXPECT_TRUE(other->isEmpty());
}

TEST(ZNTVantoryJSON2GUITest, CountriesItemGetsThePickerButtonBesideItsField)
{
    PanelPage page;
    const DescriptionFile file(EveryKind);
    const auto view = placeholderView();
    ZNTVantoryJSON2GUI generator(page.plugin);
    DictionaryPtr given;
    QString givenKey;
    ZNTVantoryJSON2GUI::setPickerEditButtonFactory(
        [&](QWidget *box, const std::shared_ptr<ZNTVantory> &plugin, ZNTVantoryPanelTokenField *field,
            const DictionaryPtr &storage, const QString &key) -> QWidget * {
            EXPECT_EQ(plugin, page.plugin);
            EXPECT_EQ(field->objectName(), "countries");
            given = storage;
            givenKey = key;
            auto *button = new QWidget(box);
            button->setObjectName("picker");
            return button;
        });
    const DictionaryPtr group = page.group("settings");
    generator.populateView(view.get(), file.path(), group);
    EXPECT_EQ(given, group->dictionary("general"));
    EXPECT_EQ(givenKey, "countries");
    const QWidget *field = view->findChild<QWidget *>("countries");
    const QWidget *button = view->findChild<QWidget *>("picker");
    ASSERT_TRUE(field && button);
    EXPECT_EQ(button->geometry(), QRect(field->x() + 355, field->y(), 50, 26));
    ZNTVantoryJSON2GUI::setPickerEditButtonFactory({});
}
