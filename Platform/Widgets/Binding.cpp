/*
 * Ties one property of a Qt object to one key path of an observable, in one or both directions,
 * and builds such bindings from the properties of a form's widgets. Model changes arrive through a
 * KeyPathObserver and go to updateTarget(); widget signals reach editingEnded() or
 * targetChanged(), which store what modelValue() returns. Towards the widget a value passes the
 * transformer, then the formatter or a type conversion; on the way back the order is reversed. The
 * m_updating flag stops a write on one side from returning as a change from the other. A binding
 * is a child of its target and is deleted with it.
 */
#include "Binding.h"

#include "Color.h"
#include "Platform/Array.h"
#include "Platform/KeyPathObserver.h"
#include "Platform/Log.h"
#include "Platform/Observable.h"

#include <QColor>
#include <QMetaMethod>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

// An invalid method means the object has no such signal, which lets the constructor try another
// one.
QMetaMethod signalNamed(const QObject *object, const char *signature)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfSignal(signature);
    return index < 0 ? QMetaMethod() : meta->method(index);
}

// The index is used unchecked, so the signature must name a slot that the object declares.
QMetaMethod slotNamed(const QObject *object, const char *signature)
{
    const QMetaObject *meta = object->metaObject();
    return meta->method(meta->indexOfSlot(signature));
}

// An empty name picks the class's user property, for instance the text of a QLineEdit.
QMetaProperty propertyNamed(const QObject *target, const QByteArray &name)
{
    const QMetaObject *meta = target->metaObject();
    if (name.isEmpty())
        return meta->userProperty();
    const int index = meta->indexOfProperty(name.constData());
    return index < 0 ? QMetaProperty() : meta->property(index);
}

QString describe(const QObject *target)
{
    const QString name = target->objectName();
    return name.isEmpty() ? QString::fromUtf8(target->metaObject()->className()) : name;
}

// True when every step before the last key leads to an observable. A path through a
// controller's selection resolves once something is selected, so it is not checked.
bool keyPathResolves(const Observable *root, const QString &keyPath)
{
    // For "address.city" the holder "address" must be a dictionary or an object; a path with a
    // single key has no holder to test.
    const int dot = keyPath.lastIndexOf(u'.');
    if (dot < 0 || keyPath.startsWith(QLatin1String("selection.")))
        return true;
    const Value holder = root->valueForKeyPath(keyPath.left(dot));
    return holder.isDictionary() || holder.isObject();
}

} // namespace

// Chooses when edits are stored. A target with editingFinished() stores at the end of editing if
// it has a formatter or is not continuous; with a formatter, validatesImmediately adds storing
// while typing. Other targets store on the property's change signal. A read-only property, or a
// transformer that cannot reverse, leaves the binding one-way.
Binding::Binding(QObject *target, const QMetaProperty &property, Observable *root, const QString &keyPath,
                 BindingOptions options)
    : QObject(target)
    , m_target(target)
    , m_property(property)
    , m_root(root)
    , m_keyPath(keyPath)
    , m_transformer(std::move(options.transformer))
    , m_formatter(std::move(options.formatter))
    , m_keepAlive(std::move(options.keepAlive))
    , m_storedType(options.storedType)
{
    const bool writesBack = !options.oneWay && m_property.isWritable() &&
                            (!m_transformer || m_transformer->allowsReverseTransformation());
    if (writesBack) {
        const QMetaMethod editingFinished = signalNamed(target, "editingFinished()");
        const bool onEditingEnd = editingFinished.isValid() && (m_formatter || !options.continuous);
        if (onEditingEnd)
            connect(target, editingFinished, this, slotNamed(this, "editingEnded()"));
        m_continuousFormatter = onEditingEnd && m_formatter && options.validatesImmediately;
        if (!onEditingEnd || m_continuousFormatter) {
            QMetaMethod changed = m_property.notifySignal();
            // Needed for properties without a notify signal, such as the plain text of a
            // QTextEdit.
            if (!changed.isValid())
                changed = signalNamed(target, "textChanged()");
            if (changed.isValid())
                connect(target, changed, this, slotNamed(this, "targetChanged()"));
        }
    }
    m_observer =
        std::make_unique<KeyPathObserver>(m_root, m_keyPath, [this](const QString &) { updateTarget(); });
    // The target starts from the model's value, not the other way round.
    updateTarget();
}

Binding::~Binding()
{
    // The observer's callback captures this binding, so it goes before the other members.
    m_observer.reset();
}

// Returns null with a log entry when target, root, key path, property or named transformer is
// missing, and leaves an existing binding of the property in place. `root` is held as a bare
// pointer and must outlive the binding, which keepAlive can ensure.
Binding *Binding::bind(QObject *target, const QByteArray &property, Observable *root, const QString &keyPath,
                       BindingOptions options)
{
    if (!target || !root || keyPath.isEmpty()) {
        Log::write(QStringLiteral("Vantory: cannot bind '%1' to the key path '%2'")
                       .arg(target ? describe(target) : QStringLiteral("nothing"), keyPath));
        return nullptr;
    }
    const QMetaProperty metaProperty = propertyNamed(target, property);
    if (!metaProperty.isValid()) {
        Log::write(QStringLiteral("Vantory: '%1' has no property '%2' to bind")
                       .arg(describe(target), QString::fromUtf8(property)));
        return nullptr;
    }
    if (!options.transformer && !options.transformerName.isEmpty()) {
        options.transformer = ValueTransformerRegistry::shared().valueTransformer(options.transformerName);
        if (!options.transformer) {
            Log::write(QStringLiteral("Vantory: no value transformer named '%1' for the binding of '%2'")
                           .arg(options.transformerName, describe(target)));
            return nullptr;
        }
    }
    // The resolved name matters: `property` may be empty for the user property, and unbind() takes
    // an empty name as a request to delete every binding of the target. Removing the old binding
    // first keeps the property from following two key paths.
    unbind(target, metaProperty.name());
    return new Binding(target, metaProperty, root, keyPath, std::move(options));
}

// The binding itself keeps the root alive, unless the caller named another owner in keepAlive.
Binding *Binding::bind(QObject *target, const QByteArray &property, const std::shared_ptr<Observable> &root,
                       const QString &keyPath, BindingOptions options)
{
    if (!options.keepAlive)
        options.keepAlive = root;
    return bind(target, property, root.get(), keyPath, std::move(options));
}

void Binding::unbind(QObject *target, const QByteArray &property)
{
    if (!target)
        return;
    // bindingsOf() returns a separate list, so deleting a binding does not disturb the loop.
    for (Binding *binding : bindingsOf(target)) {
        if (property.isEmpty() || binding->property() == property)
            delete binding;
    }
}

Binding *Binding::bindingFor(const QObject *target, const QByteArray &property)
{
    for (Binding *binding : bindingsOf(target)) {
        if (property.isEmpty() || binding->property() == property)
            return binding;
    }
    return nullptr;
}

// Looks at direct children alone, since a nested widget's bindings belong to that widget.
QList<Binding *> Binding::bindingsOf(const QObject *target)
{
    return target ? target->findChildren<Binding *>(QString(), Qt::FindDirectChildrenOnly)
                  : QList<Binding *>();
}

// An unknown or empty name gives Null, which convertedTo() takes as no conversion.
Value::Type Binding::storedTypeNamed(const QString &name)
{
    if (name == QLatin1String("integer"))
        return Value::Type::Integer;
    if (name == QLatin1String("double"))
        return Value::Type::Double;
    if (name == QLatin1String("boolean"))
        return Value::Type::Bool;
    if (name == QLatin1String("string"))
        return Value::Type::String;
    return Value::Type::Null;
}

namespace {

// The one-way bindings a widget declares besides its main one: "bindEnabled" binds
// "enabled", with "bindEnabledTransformer" as its transformer.
QList<std::pair<QByteArray, QByteArray>> extraBindings(const QWidget *widget)
{
    static const QList<QByteArray> reserved = {"bindProperty", "bindTransformer", "bindType"};
    QList<std::pair<QByteArray, QByteArray>> bindings;
    for (const QByteArray &name : widget->dynamicPropertyNames()) {
        // Skips plain "bind", names such as "binding" without a capital in fifth place, the main
        // binding's settings, and transformer names, which are read along with their binding.
        if (name.size() <= 4 || !name.startsWith("bind") || !QChar(name.at(4)).isUpper() ||
            reserved.contains(name) || name.endsWith("Transformer"))
            continue;
        QByteArray property = name.mid(4);
        property[0] = char(QChar(property.at(0)).toLower().toLatin1());
        bindings.append({name, property});
    }
    return bindings;
}

} // namespace

// Binds the form and its descendants and returns the number of bindings made. A widget's extra
// bindings come first and do not depend on its main one succeeding. A second run replaces the
// bindings of the same properties.
int Binding::bindForm(QWidget *form, Observable *root, std::shared_ptr<void> keepAlive)
{
    if (!form)
        return 0;
    QList<QWidget *> widgets{form};
    widgets += form->findChildren<QWidget *>();
    int made = 0;
    const auto declared = [&](QWidget *widget, const QString &keyPath) {
        if (!root || !keyPathResolves(root, keyPath)) {
            Log::write(QStringLiteral("Vantory: binding of '%1' finds no key path '%2'")
                           .arg(describe(widget), keyPath));
            // With a root, an unresolved path is logged but still bound, as it may lead somewhere
            // later; without one there is nothing to bind to.
            return root != nullptr;
        }
        return true;
    };
    for (QWidget *widget : widgets) {
        for (const auto &[name, property] : extraBindings(widget)) {
            const QString keyPath = widget->property(name.constData()).toString();
            if (keyPath.isEmpty() || !declared(widget, keyPath))
                continue;
            BindingOptions options;
            options.oneWay = true;
            options.transformerName = widget->property(name + "Transformer").toString();
            options.keepAlive = keepAlive;
            if (bind(widget, property, root, keyPath, std::move(options)))
                ++made;
        }
        const QString keyPath = widget->property("bind").toString();
        if (keyPath.isEmpty() || !declared(widget, keyPath))
            continue;

        BindingOptions options;
        options.transformerName = widget->property("bindTransformer").toString();
        options.storedType = storedTypeNamed(widget->property("bindType").toString());
        options.keepAlive = keepAlive;
        const QString formatterName = widget->property("formatter").toString();
        if (!formatterName.isEmpty()) {
            options.formatter = FormatterRegistry::shared().create(formatterName);
            if (!options.formatter) {
                // Unchecked entries would reach the model; leave the field unbound instead.
                Log::write(QStringLiteral("Vantory: no formatter named '%1' for the binding of '%2'")
                               .arg(formatterName, describe(widget)));
                continue;
            }
        }
        if (bind(widget, widget->property("bindProperty").toByteArray(), root, keyPath, std::move(options)))
            ++made;
    }
    return made;
}

QVariant Binding::variantForTarget(const Value &value) const
{
    if (m_formatter)
        return m_formatter->stringForObjectValue(value);
    return BindingConversion::toVariant(value, m_property.metaType());
}

// Does nothing while this binding is storing, so a field's text is not rewritten in the middle of
// an edit.
void Binding::updateTarget()
{
    if (m_updating || !m_target)
        return;
    Value value = m_root->valueForKeyPath(m_keyPath);
    if (m_transformer) {
        try {
            value = m_transformer->transformedValue(value);
        } catch (const InternalInconsistencyException &error) {
            // A programming error; Qt's event loop must not unwind, so it is logged.
            Log::write(error.reason());
            return;
        }
    }
    const QVariant variant = variantForTarget(value);
    // Remembered even if no write follows, because editingEnded() compares against it to tell an
    // untouched field.
    m_shown = variant;
    // Skipping an equal write spares a change signal and, in a text field, the cursor position.
    if (m_property.read(m_target) == variant)
        return;
    // The write may fire the property's change signal and so reach targetChanged(); the flag makes
    // that call return without storing.
    m_updating = true;
    m_property.write(m_target, variant);
    m_updating = false;
}

namespace {

Value convertedTo(const Value &value, Value::Type type)
{
    // Null stays null, so a missing value is not stored as 0, false or an empty text.
    if (value.isNull())
        return value;
    switch (type) {
    case Value::Type::Integer:
        return value.toInt();
    case Value::Type::Double:
        return value.toDouble();
    case Value::Type::Bool:
        return value.toBool();
    case Value::Type::String:
        return value.toString();
    default:
        return value;
    }
}

} // namespace

// Runs formatter, reverse transformer and stored type in that order. False means nothing is to be
// stored; `error` then holds what the formatter reported, or is empty after a transformer failure.
bool Binding::modelValue(Value &value, QString &error) const
{
    const QVariant variant = m_property.read(m_target);
    if (m_formatter) {
        if (!m_formatter->getObjectValue(&value, variant.toString(), &error))
            return false;
    } else {
        value = BindingConversion::fromVariant(variant);
    }
    if (m_transformer) {
        try {
            value = m_transformer->reverseTransformedValue(value);
        } catch (const InternalInconsistencyException &exception) {
            Log::write(exception.reason());
            error.clear();
            return false;
        }
    }
    value = convertedTo(value, m_storedType);
    return true;
}

// Stores the target's value. With a formatter, a refusal is kept in m_lastError for
// editingEnded(), shown and signalled, and the model is not touched.
void Binding::updateModel()
{
    if (m_updating || !m_target)
        return;
    Value value;
    QString error;
    if (!modelValue(value, error)) {
        if (m_formatter) {
            m_lastError = error;
            showError(error);
            emit entryRefused(error);
        }
        return;
    }
    m_lastError.clear();
    // The model may notify the observer during the store, which would rewrite the target midway.
    // With a formatter, the stored form is shown right afterwards instead.
    m_updating = true;
    m_root->setValueForKeyPath(value, m_keyPath);
    m_updating = false;
    // Show the stored form (a formatter may have normalised the entry).
    if (m_formatter)
        updateTarget();
}

// With a continuous formatter, a half-typed entry, such as a lone "-" where a number is wanted, is
// passed over without a message; the refusal is reported when editing ends.
void Binding::targetChanged()
{
    if (!m_continuousFormatter) {
        updateModel();
        return;
    }
    // While typing, only what the formatter accepts is stored; the field keeps the text.
    Value value;
    QString error;
    if (m_updating || !m_target || !modelValue(value, error))
        return;
    m_updating = true;
    m_root->setValueForKeyPath(value, m_keyPath);
    m_updating = false;
}

// A QLineEdit sends editingFinished() on Return and on losing focus, so this also runs for fields
// the user merely passed through.
void Binding::editingEnded()
{
    // Return in a field that was not edited checks nothing (a SKU would be refused as its
    // own duplicate).
    if (m_target && m_property.read(m_target) == m_shown) {
        m_lastError.clear();
        return;
    }
    updateModel();
    // A refused entry leaves the stored value, and the field shows it again.
    if (!m_lastError.isEmpty() || m_continuousFormatter) {
        m_shown = QVariant();
        updateTarget();
    }
}

// The message hangs at the lower left corner of the field; a hidden field gets none.
void Binding::showError(const QString &error)
{
    if (auto *widget = qobject_cast<QWidget *>(m_target.data()); widget && widget->isVisible())
        showRefusal(widget, widget->mapToGlobal(QPoint(0, widget->height())), error);
}

// An empty message shows nothing, which covers a failed transformer. The anchor is also the
// timer's context, so the call is dropped if the widget is destroyed first.
void Binding::showRefusal(QWidget *anchor, const QPoint &position, const QString &message)
{
    if (!anchor || message.isEmpty())
        return;
    // Tab or a click elsewhere ends the editing before the focus moves.
    QTimer::singleShot(0, anchor, [anchor, position, message] {
        if (anchor->isVisible())
            QToolTip::showText(position, message, anchor);
    });
}

namespace BindingConversion {

// Types that need their own conversion come first; the rest go by the kind of value and then
// QVariant's conversion. The integer 3 for an int property is held as qlonglong and converted to
// int, while the text "abc" cannot be converted and gives the type's default, 0.
QVariant toVariant(const Value &value, QMetaType type)
{
    if (type == QMetaType::fromType<StyledText>()) {
        // Text stored where styled text is shown stays readable as plain text.
        return QVariant::fromValue(value.isString() ? StyledText::fromPlainText(value.toString())
                                                    : value.toStyledText());
    }
    switch (type.id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDateTime:
        return value.toDate();
    case QMetaType::QDate:
        return value.toDate().date();
    case QMetaType::QColor: {
        // A value that is no colour gives an invalid QColor.
        const auto color = Color::fromValue(value);
        return color ? color->toQColor() : QColor();
    }
    case QMetaType::QStringList:
        // A single text becomes a list of one.
        return value.isString() ? QStringList{value.toString()} : value.toStringList();
    default:
        break;
    }
    QVariant variant;
    switch (value.type()) {
    case Value::Type::Null:
        // Null becomes the type's default, 0 for an int, so the property can still be written.
        return type.isValid() ? QVariant(type) : QVariant();
    case Value::Type::Bool:
        variant = value.toBool();
        break;
    case Value::Type::Integer:
        variant = qlonglong(value.toInt());
        break;
    case Value::Type::Double:
        variant = value.toDouble();
        break;
    case Value::Type::Date:
        variant = value.toDate();
        break;
    default:
        variant = value.toString();
        break;
    }
    if (type.isValid() && type.id() != QMetaType::QVariant && !variant.convert(type))
        return QVariant(type);
    return variant;
}

// The way back for what widgets and editors hold. The listed integer types end as qint64, lists
// are converted item by item, nested ones included, and an invalid variant becomes a null value.
Value fromVariant(const QVariant &variant)
{
    if (variant.metaType() == QMetaType::fromType<StyledText>())
        return variant.value<StyledText>();
    switch (variant.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return qint64(variant.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return variant.toDouble();
    case QMetaType::QString:
        return variant.toString();
    case QMetaType::QDateTime:
        return variant.toDateTime();
    case QMetaType::QDate:
        // A date alone becomes the first moment of that day in local time.
        return variant.toDate().startOfDay();
    case QMetaType::QColor:
        return Value(Color::fromQColor(variant.value<QColor>()));
    case QMetaType::QStringList:
        return Array::fromStrings(variant.toStringList());
    case QMetaType::QVariantList: {
        QList<Value> items;
        for (const QVariant &item : variant.toList())
            items << fromVariant(item);
        return Array::fromList(items);
    }
    default:
        break;
    }
    // Enumeration types have ids of their own and miss the switch; they are stored as numbers, not
    // names.
    if (variant.metaType().flags().testFlag(QMetaType::IsEnumeration))
        return qint64(variant.toLongLong());
    // Text is the last resort; a type that cannot convert to it gives a null value.
    return variant.canConvert<QString>() ? Value(variant.toString()) : Value();
}

} // namespace BindingConversion
