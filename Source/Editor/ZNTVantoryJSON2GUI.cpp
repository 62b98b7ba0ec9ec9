/*
 * Turns a panel description into widgets bound to the settings tree. A build goes through a
 * background queue back to the main one, where populateView parses the file, lets checkStorage
 * refuse a bad description and then lays out one box per section on a scrolling document. For each
 * item storageFor finds or creates the dictionary that holds its value, and buildItem seeds the
 * default, creates the control and connects it to that dictionary. The order matters: storageFor
 * dereferences what checkStorage has verified, and a control expects its value to be stored
 * already.
 */
#include "ZNTVantoryJSON2GUI.h"

#include "ZNTVantoryMarkdownController.h"
#include "ZNTVantoryNumberFormatter.h"
#include "ZNTVantoryPanelColorWell.h"
#include "ZNTVantoryPanelPopUpController.h"
#include "ZNTVantoryPanelTokenField.h"

#include "Host/Views/RWMarkdownView.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"
#include "Platform/Log.h"
#include "Platform/Widgets/Binding.h"
#include "Source/ZNTVantory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// An item with this key starts from the user's e-mail address instead of the description's default
// when nothing is stored yet; if the item is hidden, the default still wins.
const QString EmailFromAddressKey = QStringLiteral("VT_EMAIL_FROM_ADDRESS");
// Must stay equal to ZNTVantoryHexColorValueTransformer::ClassName, because the binding of a
// "color" item refers to the transformer by this text alone.
const QString HexColorTransformerName = QStringLiteral("ZNTVantoryHexColorValueTransformer");

constexpr int TopMargin = 40;
constexpr int BoxTitleHeight = 35;
constexpr int ItemSpacing = 8;
constexpr int BoxSpacing = 8;
constexpr int RightMargin = 20;
constexpr int LabelWidth = 200;
constexpr int LabelHeight = 22;
constexpr int ControlX = 200;

// The scroll view's document: the boxes keep their distance to its top and follow its width.
class PanelDocumentView final : public QWidget {
public:
    using QWidget::QWidget;
    void addBox(QWidget *box) { m_boxes << box; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Only the width follows the document: at 700 wide a box becomes 680, while its height
        // stays as its section set it.
        for (QWidget *box : std::as_const(m_boxes))
            box->resize(qMax(0, width() - RightMargin), box->height());
    }

private:
    // Plain pointers to children of the document, so a box must not be deleted while the document
    // can still be resized.
    QList<QWidget *> m_boxes;
};

// Gives a new control its common properties. The item's key becomes the object name, so a control
// can be found in the panel by its key.
void finishControl(QWidget *control, const PanelItem &item, const QRect &frame)
{
    control->setObjectName(item.key);
    control->setToolTip(item.tooltip);
    control->setGeometry(frame);
    control->show();
}

// The starting point for the bindings made in buildItem; the number and colour branches add their
// formatter or transformer to the returned copy.
BindingOptions continuousOptions()
{
    BindingOptions options;
    options.continuous = true;
    return options;
}

} // namespace

// Running layout of one box, started afresh for each section: itemTop is where the next row
// begins, contentWidth the right edge of the widest row so far. Two rows 22 high begin at 35 and
// 65, since each one advances by its height plus 8.
struct ZNTVantoryJSON2GUI::BuildState {
    int itemTop = BoxTitleHeight; // from the box's top edge
    int contentWidth = 0;
};

ZNTVantoryJSON2GUI::ZNTVantoryJSON2GUI(std::shared_ptr<ZNTVantory> parentPlugin)
    : m_parentPlugin(std::move(parentPlugin))
{}

std::shared_ptr<ZNTVantoryJSON2GUI>
ZNTVantoryJSON2GUI::initWithParentPlugin(std::shared_ptr<ZNTVantory> parentPlugin)
{
    return std::make_shared<ZNTVantoryJSON2GUI>(std::move(parentPlugin));
}

ZNTVantoryJSON2GUI::~ZNTVantoryJSON2GUI() = default;

// The static lives inside the function so that it is constructed on first use, whatever the order
// in which other statics are set up. Until a factory is given it is an empty function, which tests
// false.
ZNTVantoryJSON2GUI::PickerEditButtonFactory &ZNTVantoryJSON2GUI::pickerEditButtonFactory()
{
    static PickerEditButtonFactory factory;
    return factory;
}

void ZNTVantoryJSON2GUI::setPickerEditButtonFactory(PickerEditButtonFactory factory)
{
    pickerEditButtonFactory() = std::move(factory);
}

QString ZNTVantoryJSON2GUI::descriptionPath(const QString &panelName)
{
    return ZNTVantory::bundle().pathForResource(panelName, QStringLiteral("json"), QStringLiteral("Panels"));
}

// The generator is held by shared pointer, so it and its plug-in live until the build has run. The
// view is only watched: the QPointer turns null if the widget is destroyed first.
void ZNTVantoryJSON2GUI::populateViewLater(const std::shared_ptr<ZNTVantoryJSON2GUI> &generator,
                                           QWidget *view, const QString &fromFile,
                                           const DictionaryPtr &withDictionary)
{
    QPointer<QWidget> target(view);
    Dispatch::globalQueue(Dispatch::Priority::Background)
        .async([generator, target, fromFile, withDictionary]() mutable {
            // Everything moves on: the plug-in must never be released off the main thread.
            Dispatch::mainQueue().async([generator = std::move(generator), target = std::move(target),
                                         fromFile = std::move(fromFile),
                                         withDictionary = std::move(withDictionary)] {
                if (target && generator)
                    generator->populateView(target, fromFile, withDictionary);
            });
        });
}

bool ZNTVantoryJSON2GUI::populatePanelLater(const std::shared_ptr<ZNTVantoryJSON2GUI> &generator,
                                            QWidget *view, const QString &panelName)
{
    const QString path = descriptionPath(panelName);
    const DictionaryPtr panels =
        generator && generator->parentPlugin() ? generator->parentPlugin()->panels() : nullptr;
    const DictionaryPtr json = panels ? panels->dictionary(QStringLiteral("JSON")) : nullptr;
    if (path.isEmpty() || !json || !view)
        return false;
    DictionaryPtr group = json->dictionary(panelName);
    // A new group is attached to the tree before it is handed on, since the panel later writes its
    // values into this dictionary.
    if (!group) {
        group = Dictionary::create();
        json->setValue(group, panelName);
    }
    populateViewLater(generator, view, path, group);
    return true;
}

// A dry run over the items that stores nothing. An exportTarget must name an existing dictionary
// in panels even when the item has no key; any other item with a key needs both a section key and
// a group. An item with neither, such as a plain title, passes.
bool ZNTVantoryJSON2GUI::checkStorage(const PanelDescription &description, const DictionaryPtr &group) const
{
    const DictionaryPtr panels = m_parentPlugin ? m_parentPlugin->panels() : nullptr;
    for (const PanelSectionDescription &section : description.sections) {
        for (const PanelItem &item : section.items) {
            if (!item.exportTarget.isEmpty()) {
                if (!panels || !panels->dictionary(item.exportTarget)) {
                    Log::write(QStringLiteral("Vantory: Invalid exportTarget '%1'").arg(item.exportTarget));
                    return false;
                }
            } else if (!item.key.isEmpty() && (section.key.isEmpty() || !group)) {
                Log::write(QStringLiteral("Vantory: Invalid key for section '%1'").arg(section.title));
                return false;
            }
        }
    }
    return true;
}

// Returns the dictionary that holds the item's value, creating its last level when missing. An
// exportTarget wins over the section: key "k" with exportTarget "T" lands at panels.T.config.k,
// and without one under the section's key in the group. An item without a key gets null, which
// buildItem takes as a control to show unbound. Call this only after checkStorage has passed,
// since neither the plug-in nor the branch is tested here.
DictionaryPtr ZNTVantoryJSON2GUI::storageFor(const PanelSectionDescription &section, const PanelItem &item,
                                             const DictionaryPtr &group) const
{
    if (item.key.isEmpty())
        return nullptr;
    const auto ensure = [](const DictionaryPtr &parent, const QString &key) {
        DictionaryPtr child = parent->dictionary(key);
        if (!child) {
            child = Dictionary::create();
            parent->setValue(child, key);
        }
        return child;
    };
    if (!item.exportTarget.isEmpty())
        return ensure(m_parentPlugin->panels()->dictionary(item.exportTarget), QStringLiteral("config"));
    return ensure(group, section.key);
}

void ZNTVantoryJSON2GUI::populateView(QWidget *view, const QString &fromFile,
                                      const DictionaryPtr &withDictionary)
{
    if (!view)
        return;
    QString error;
    const std::optional<PanelDescription> description = PanelDescription::fromFile(fromFile, &error);
    if (!description) {
        Log::write(QStringLiteral("Vantory: Error parsing panel generation info (%1)").arg(error));
        return;
    }
    // A bundle that names a missing branch or section key is refused before anything is
    // stored, so no panel is left half built.
    if (!checkStorage(*description, withDictionary))
        return;

    auto *scrollView = new QScrollArea(view);
    scrollView->setObjectName(QStringLiteral("panelScrollView"));
    scrollView->setBackgroundRole(QPalette::Button);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area now stretches the document to its viewport but not below its minimum size;
    // those resizes are what make the boxes follow the width.
    scrollView->setWidgetResizable(true);
    scrollView->setFrameShape(QFrame::NoFrame);
    // A layout already on the view is kept with its own margins; only a new one gets the right
    // margin.
    if (!view->layout()) {
        auto *layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, RightMargin, 0);
    }
    view->layout()->addWidget(scrollView);
    const int scrollHeight = view->height();

    // Has no parent until setWidget hands it to the scroll area, so a return added before that
    // call would leak it.
    auto *document = new PanelDocumentView;
    document->setObjectName(QStringLiteral("panelDocumentView"));
    const int documentWidth = qMax(0, view->width() - RightMargin);

    int boxTop = TopMargin;
    int total = 0;
    int contentWidth = 0;
    for (const PanelSectionDescription &section : description->sections) {
        const int height = section.boxHeight();
        auto *box = new QGroupBox(section.title, document);
        box->setGeometry(0, boxTop, qMax(0, documentWidth - RightMargin), height);
        document->addBox(box);
        total += height;

        BuildState state;
        for (const PanelItem &item : section.items)
            buildItem(state, box, item, storageFor(section, item, withDictionary));
        contentWidth = qMax(contentWidth, state.contentWidth);

        total += 16;
        boxTop += height + BoxSpacing;
    }
    // The last box must stay reachable however few sections there are.
    const int used = boxTop - BoxSpacing + TopMargin / 2;
    // With sections 100 and 60 high, boxTop ends at 40 + 108 + 68 = 216, so used is 216 - 8 + 20 =
    // 228 and total is 192. In a view 300 high the document becomes 600, as it is never less than
    // twice the view's height.
    const int documentHeight = qMax(qMax(total, used), 2 * scrollHeight);
    // The minimum width brings up the horizontal scroll bar in a narrow view instead of cutting
    // controls off: a "countries" row with a button ends at 605, which asks for 645.
    document->setMinimumSize(contentWidth + 2 * RightMargin, documentHeight);
    document->resize(qMax(documentWidth, contentWidth + 2 * RightMargin), documentHeight);
    scrollView->setWidget(document);
    scrollView->verticalScrollBar()->setValue(0);
}

// Handles one row from start to end: seed the value, make the label, make and bind the control for
// item.type, then have the plug-in observe the value and advance itemTop. Seeding comes before
// binding and observing, so neither starts on a missing key.
void ZNTVantoryJSON2GUI::buildItem(BuildState &state, QWidget *box, const PanelItem &item,
                                   const DictionaryPtr &storage)
{
    const QString &key = item.key;
    // A key already present keeps its value, so rebuilding a panel does not reset what the author
    // entered. The deep copy keeps later edits of the stored value out of the description's
    // default.
    if (storage && !storage->contains(key)) {
        if (key == EmailFromAddressKey)
            storage->setValue(ZNTVantory::userEmailAddress(), key);
        else
            storage->setValue(item.defaultValue.deepCopy(), key);
    }
    // A hidden item is set to the description's default on each build, replacing what was stored.
    // It takes no row and is not observed.
    if (item.isHidden()) {
        if (storage)
            storage->setValue(item.defaultValue.deepCopy(), key);
        return;
    }

    const int rowHeight = item.rowHeight();
    const int top = state.itemTop;
    const int indent = item.isTitle() ? 0 : 10;
    const QRect labelFrame(indent, top, LabelWidth, LabelHeight);
    const bool isCheckbox = item.type == QLatin1String("checkbox");
    // A checkbox shows the title itself and starts in the label's column, so a separate label
    // would print the title twice.
    if (!item.title.isEmpty() && !isCheckbox) {
        auto *label = new QLabel(item.title, box);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setToolTip(item.tooltip);
        if (item.isTitle()) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        label->setGeometry(labelFrame);
        label->show();
        // QRect::right() is x + width - 1, hence the added 1: a label at 10 that is 200 wide ends
        // at 210.
        state.contentWidth = qMax(state.contentWidth, labelFrame.right() + 1);
    }

    const auto controlFrame = [&](int width) { return QRect(ControlX, top, width, rowHeight); };
    // Without storage or a key the control is still shown, but nothing it holds is stored.
    const auto bind = [&](QWidget *control, const QByteArray &property, const QString &boundKey,
                          BindingOptions options) {
        if (storage && !boundKey.isEmpty())
            Binding::bind(control, property, std::static_pointer_cast<Observable>(storage), boundKey,
                          std::move(options));
    };
    // Has to run before the token field is bound, whose tokens are a list: null becomes an empty
    // array, "a, b" an array of its tokens, and a value of any other type is left as it is.
    const auto ensureArray = [&] {
        if (!storage || key.isEmpty())
            return;
        const Value stored = storage->value(key);
        // A list kept as text ("a, b") becomes its tokens rather than being dropped.
        if (stored.isNull())
            storage->setValue(Array::create(), key);
        else if (stored.isString())
            storage->setValue(
                Array::fromStrings(ZNTVantoryPanelTokenField::tokensFromText(stored.toString())), key);
    };

    QWidget *control = nullptr;
    QRect frame;
    if (item.isTitle()) {
        // The bold label is all there is.
    } else if (isCheckbox) {
        auto *checkBox = new QCheckBox(item.title, box);
        frame = QRect(labelFrame.topLeft(), QSize(350, LabelHeight));
        finishControl(checkBox, item, frame);
        bind(checkBox, "checked", key, continuousOptions());
        control = checkBox;
    } else if (item.type == QLatin1String("select")) {
        auto *popUp = new QComboBox(box);
        frame = controlFrame(200);
        finishControl(popUp, item, frame);
        // The pop-up has no Binding; its controller is given the storage and key instead. The
        // choices go in first, so that the full list is there when the stored value is selected.
        auto *controller = new ZNTVantoryPanelPopUpController(popUp, m_parentPlugin, storage, key);
        QList<DictionaryPtr> choices;
        for (const PanelChoice &choice : item.values)
            choices << Dictionary::create({{"title", choice.title}, {"key", choice.key.deepCopy()}});
        controller->setChoices(choices);
        controller->selectStoredValue();
        control = popUp;
    } else if (item.type == QLatin1String("text") && item.rows > 1) {
        // The row count decides between the two text controls. This case must be tested before the
        // single-line one, which accepts "text" with any number of rows.
        auto *field = new QPlainTextEdit(box);
        field->setTabChangesFocus(true);
        frame = controlFrame(350);
        finishControl(field, item, frame);
        bind(field, "plainText", key, continuousOptions());
        control = field;
    } else if (item.type == QLatin1String("text") || item.type == QLatin1String("password")) {
        auto *field = new QLineEdit(box);
        if (item.type == QLatin1String("password"))
            field->setEchoMode(QLineEdit::Password);
        frame = controlFrame(350);
        finishControl(field, item, frame);
        bind(field, "text", key, continuousOptions());
        control = field;
    } else if (item.type == QLatin1String("number")) {
        auto *field = new QLineEdit(box);
        frame = controlFrame(50);
        finishControl(field, item, frame);
        // Stored as the author types; an entry that is no number waits for the end of editing.
        BindingOptions options = continuousOptions();
        options.formatter = std::make_shared<ZNTVantoryNumberFormatter>(
            ZNTVantoryNumberFormatter::panelFormatter(item.decimals, item.minimum, item.maximum));
        options.validatesImmediately = true;
        bind(field, "text", key, std::move(options));
        control = field;
    } else if (item.type == QLatin1String("color")) {
        auto *well = new ZNTVantoryPanelColorWell(box);
        frame = controlFrame(50);
        finishControl(well, item, frame);
        BindingOptions options = continuousOptions();
        options.transformerName = HexColorTransformerName;
        bind(well, "color", key, std::move(options));
        control = well;
    } else if (item.type == QLatin1String("array") || item.type == QLatin1String("countries")) {
        ensureArray();
        auto *tokens = new ZNTVantoryPanelTokenField(box);
        tokens->setUsesSingleLineMode(item.rows <= 1);
        frame = controlFrame(350);
        finishControl(tokens, item, frame);
        bind(tokens, "tokens", key, continuousOptions());
        control = tokens;
        if (item.type == QLatin1String("countries")) {
            // The codes can be selected and copied but not typed; changes come through the picker
            // button, which is given the same storage and key.
            tokens->setReadOnly(true);
            tokens->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            if (const PickerEditButtonFactory &factory = pickerEditButtonFactory()) {
                if (QWidget *button = factory(box, m_parentPlugin, tokens, storage, key)) {
                    button->setToolTip(item.tooltip);
                    // The field ends at 200 + 350 = 550, so the button starts 5 further on, at
                    // 555, and ends at 605.
                    button->setGeometry(frame.x() + 355, top, 50, 26);
                    button->show();
                    state.contentWidth = qMax(state.contentWidth, frame.x() + 355 + 50);
                }
            }
        }
    } else if (item.type == QLatin1String("markdown")) {
        // A markdown item uses two entries: the source text under markdownKey, which the view is
        // bound to, and the HTML under key, which the controller writes on each text change. Both
        // receive the default when missing.
        const QString markdownKey = PanelSection::markdownKey(key);
        if (storage && !key.isEmpty() && !storage->contains(markdownKey))
            storage->setValue(item.defaultValue.deepCopy(), markdownKey);
        auto *markdownView = new RWMarkdownView(box);
        markdownView->setShowLineNumbers(false);
        frame = controlFrame(350);
        finishControl(markdownView, item, frame);
        bind(markdownView, "string", key.isEmpty() ? QString() : markdownKey, continuousOptions());
        auto *controller = new ZNTVantoryMarkdownController(markdownView);
        controller->setParentPlugin(m_parentPlugin);
        controller->setSavingDictionary(storage);
        controller->setSavingKey(key);
        // Set last because this call connects the text signal: plug-in, dictionary and key are
        // then in place for the first change handled, and changes made during binding do not reach
        // the controller.
        controller->setMarkdownView(markdownView);
        control = markdownView;
    } else {
        // An unknown type still keeps its label, its stored default and its row height, so the
        // items below it are placed as usual.
        Log::write(QStringLiteral("Vantory: unknown type '%1' found").arg(item.type));
    }
    if (control)
        state.contentWidth = qMax(state.contentWidth, frame.right() + 1);

    // Storage is null for an item without a key, so only keyed values are observed. A markdown
    // item is observed under key, the HTML, not under markdownKey.
    if (!item.isTitle() && storage && m_parentPlugin)
        m_parentPlugin->observePanelKey(storage, key);
    state.itemTop += rowHeight + ItemSpacing;
}
