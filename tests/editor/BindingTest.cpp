/*
 * Binds properties of Qt widgets to key paths in Dictionary records and checks what travels each
 * way. A plain binding stores a change at once; with the formatter used here the entry waits for
 * editingFinished and may be refused; a named transformer converts the value, in one direction or
 * both. Editor transformers are registered through registerEditorClasses() before a test binds
 * with them. ColorWell declares Q_OBJECT in a source file, so moc's output is included at the end.
 */
#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/Color.h"
#include "Source/Editor/ZNTVantoryUniqueSKUFormatter.h"
#include "Source/ZNTVantoryProduct.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace {

// A colour well stand-in: one QColor property with a change signal.
class ColorWell final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
public:
    QColor color() const { return m_color; }
    void setColor(const QColor &color)
    {
        // Setting the same colour again is silent, so a value that comes back through the binding
        // does not set off another round of signals.
        if (color == m_color)
            return;
        m_color = color;
        emit colorChanged(color);
    }
signals:
    void colorChanged(const QColor &color);

private:
    QColor m_color;
};

// setText() changes the text without ending the edit, so the signal is sent by hand, as Return or
// a loss of focus would send it.
void typeAndCommit(QLineEdit &field, const QString &text)
{
    field.setText(text);
    emit field.editingFinished();
}

} // namespace

TEST(Binding, TextFieldFollowsTheKeyPathBothWays)
{
    auto record = Dictionary::create({{"selection", Dictionary::create({{"name", "Shirt"}})}});
    QLineEdit field;
    ASSERT_TRUE(Binding::bind(&field, "text", record.get(), "selection.name"));
    EXPECT_EQ(field.text(), "Shirt");

    field.setText("Shirt 2"); // continuous: every keystroke is stored
    EXPECT_EQ(record->valueForKeyPath("selection.name"), Value("Shirt 2"));

    record->setValueForKeyPath("Hat", "selection.name");
    EXPECT_EQ(field.text(), "Hat");

    // A new selection record is followed.
    record->setValue(Dictionary::create({{"name", "Scarf"}}), "selection");
    // The binding follows both steps of the path: name was not set here, its parent was replaced.
    EXPECT_EQ(field.text(), "Scarf");
}

namespace {

// The tool tips shown while it lives: offscreen, a shown tip takes the activation from its
// window, which hides it again at once.
class TipWatcher final : public QObject {
public:
    TipWatcher() { qApp->installEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // QTipLabel is Qt's internal tool tip class, so it is known by its name; it derives from
        // QLabel, which makes the cast valid. The text is kept at Show because the tip may be gone
        // before the test looks.
        if (event->type() == QEvent::Show && watched->inherits("QTipLabel"))
            shown << static_cast<QLabel *>(watched)->text();
        // The filter sees the events of the whole application, and false lets each one go on to
        // its receiver.
        return false;
    }
};

} // namespace

TEST(Binding, FormatterRefusalShowsItsErrorAndStoresNothing)
{
    PluginOnPage shop;
    auto product = ZNTVantoryProduct::create();
    const DictionaryPtr version = product->versions()->first().toDictionary();
    // Shirt-M is now in use by a product of the plug-in, while the record in other stands outside
    // its products. Entering Shirt-M there must therefore be refused.
    version->setValue("Shirt-M", "SKU");
    shop.plugin->setProducts(Array::create({Value(product)}));
    auto other = Dictionary::create({{"SKU", "Shirt-L"}});

    auto formatter = std::make_shared<ZNTVantoryUniqueSKUFormatter>();
    formatter->setParentPlugin(shop.plugin);
    QLineEdit field;
    BindingOptions options;
    options.formatter = formatter;
    Binding *binding = Binding::bind(&field, "text", other.get(), "SKU", options);
    ASSERT_TRUE(binding);
    QStringList refusals;
    QObject::connect(binding, &Binding::entryRefused, [&](const QString &error) { refusals << error; });

    // Return in the unedited field of a version whose SKU is in use checks nothing.
    QLineEdit ownField;
    BindingOptions own;
    own.formatter = formatter;
    Binding *ownBinding = Binding::bind(&ownField, "text", version.get(), "SKU", own);
    emit ownField.editingFinished();
    EXPECT_TRUE(ownBinding->lastError().isEmpty());
    EXPECT_EQ(version->string("SKU"), "Shirt-M");

    field.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return field.isVisible(); }));
    TipWatcher tips;
    // Unlike in a binding without a formatter, setText() stores nothing here. The check comes with
    // editingFinished, which is why the list ends with a single refusal.
    field.setText("Shirt-M");
    EXPECT_EQ(other->string("SKU"), "Shirt-L") << "nothing is stored while typing";
    emit field.editingFinished();
    EXPECT_EQ(other->string("SKU"), "Shirt-L");
    EXPECT_EQ(refusals, QStringList{localized("NonUniqueSKUError")});
    EXPECT_EQ(binding->lastError(), localized("NonUniqueSKUError"));
    // Shown once the focus has moved on (Tab ends the editing first).
    EXPECT_TRUE(TestSupport::waitUntil([&] { return tips.shown.contains(localized("NonUniqueSKUError")); }))
        << "the author sees the error at the field";

    // The blanks at both ends are dropped, and the trimmed form goes into the record and back into
    // the field. An accepted entry also clears the error of the refused one.
    typeAndCommit(field, "  Shirt-XL ");
    EXPECT_EQ(other->string("SKU"), "Shirt-XL");
    EXPECT_EQ(field.text(), "Shirt-XL") << "the field shows the stored form";
    EXPECT_TRUE(binding->lastError().isEmpty());
}

TEST(Binding, NamedTransformersConvertAndOneWayOnesNeverWriteBack)
{
    registerEditorClasses();
    auto set = Dictionary::create({{"type", "cart"}, {"color", "#336699"}});

    QCheckBox hidden;
    BindingOptions oneWay;
    oneWay.transformerName = "ZNTVantoryOptionSetTypeValuesHiddenValueTransformer";
    ASSERT_TRUE(Binding::bind(&hidden, "checked", set.get(), "type", oneWay));
    EXPECT_TRUE(hidden.isChecked());
    set->setValue("product", "type");
    EXPECT_FALSE(hidden.isChecked());
    // The box and the record now disagree: checked goes with cart, yet type stays product, since
    // this transformer converts only from the record to the box.
    hidden.setChecked(true);
    EXPECT_EQ(set->string("type"), "product");

    ColorWell well;
    BindingOptions hex;
    hex.transformerName = "ZNTVantoryHexColorValueTransformer";
    // No property is named, and the binding takes color, which ColorWell declares as its USER
    // property. The check box in the next test is bound the same way, through checked.
    ASSERT_TRUE(Binding::bind(&well, {}, set.get(), "color", hex));
    EXPECT_EQ(well.color(), QColor(0x33, 0x66, 0x99));
    well.setColor(QColor(0xff, 0x80, 0x00));
    EXPECT_EQ(set->value("color"), Value("#ff8000"));
}

TEST(Binding, CheckBoxesAndDatePickersStoreTheirValues)
{
    registerEditorClasses();
    auto validity = Dictionary::create({{"startEnabled", false}, {"start", "2015-06-30 23:59"}});

    QCheckBox enabled;
    ASSERT_TRUE(Binding::bind(&enabled, {}, validity.get(), "startEnabled"));
    EXPECT_FALSE(enabled.isChecked());
    enabled.click();
    EXPECT_EQ(validity->value("startEnabled"), Value(true));
    EXPECT_EQ(validity->value("startEnabled").type(), Value::Type::Bool);

    QDateTimeEdit picker;
    BindingOptions date;
    date.transformerName = "ZNTVantoryStringDateValueTransformer";
    ASSERT_TRUE(Binding::bind(&picker, "dateTime", validity.get(), "start", date));
    EXPECT_EQ(picker.dateTime(), QDateTime(QDate(2015, 6, 30), QTime(23, 59), Qt::LocalTime));
    // The stored form ends at the minutes: the 45 seconds are cut off, not rounded, so 03:04:45 is
    // stored as 03:04.
    picker.setDateTime(QDateTime(QDate(2016, 1, 2), QTime(3, 4, 45), Qt::LocalTime));
    EXPECT_EQ(validity->string("start"), "2016-01-02 03:04");
}

TEST(Binding, UnknownTransformerOrPropertyIsLoggedAndNotBound)
{
    auto record = Dictionary::create({{"name", "x"}});
    QLineEdit field;
    Log::startCapture();
    BindingOptions options;
    options.transformerName = "NoSuchTransformer";
    EXPECT_FALSE(Binding::bind(&field, "text", record.get(), "name", options));
    EXPECT_FALSE(Binding::bind(&field, "noSuchProperty", record.get(), "name"));
    const QStringList lines = Log::capturedLines();
    Log::stopCapture();
    // Each failed bind logs one line with the name it could not use, and neither leaves a binding
    // on the field.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("NoSuchTransformer"));
    EXPECT_TRUE(lines[1].contains("noSuchProperty"));
    EXPECT_TRUE(Binding::bindingsOf(&field).isEmpty());
}

TEST(Binding, RebindingAPropertyReplacesTheEarlierBinding)
{
    auto a = Dictionary::create({{"name", "a"}});
    auto b = Dictionary::create({{"name", "b"}});
    QLineEdit field;
    Binding::bind(&field, "text", a.get(), "name");
    // Binding the same property again removes the first binding; if that one stayed, the new text
    // would be stored in both records.
    Binding::bind(&field, "text", b.get(), "name");
    EXPECT_EQ(Binding::bindingsOf(&field).size(), 1);
    field.setText("typed");
    EXPECT_EQ(a->string("name"), "a");
    EXPECT_EQ(b->string("name"), "typed");
}

#include "BindingTest.moc"
