#include "Binding.h"

#include "Color.h"
#include "Platform/Array.h"
#include "Platform/KeyPathObserver.h"
#include "Platform/Log.h"
#include "Platform/Observable.h"

#include <QColor>
#include <QMetaMethod>
#include <QToolTip>
#include <QWidget>

namespace {

QMetaMethod signalNamed(const QObject *object, const char *signature)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfSignal(signature);
    return index < 0 ? QMetaMethod() : meta->method(index);
}

QMetaMethod slotNamed(const QObject *object, const char *signature)
{
    const QMetaObject *meta = object->metaObject();
    return meta->method(meta->indexOfSlot(signature));
}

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

// True when every step before the last key leads to an observable.
bool keyPathResolves(const Observable *root, const QString &keyPath)
{
    const int dot = keyPath.lastIndexOf(u'.');
    if (dot < 0)
        return true;
    const Value holder = root->valueForKeyPath(keyPath.left(dot));
    return holder.isDictionary() || holder.isObject();
}

} // namespace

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
{
    const bool writesBack =
        m_property.isWritable() && (!m_transformer || m_transformer->allowsReverseTransformation());
    if (writesBack) {
        const QMetaMethod editingFinished = signalNamed(target, "editingFinished()");
        const bool onEditingEnd = editingFinished.isValid() && (m_formatter || !options.continuous);
        if (onEditingEnd) {
            connect(target, editingFinished, this, slotNamed(this, "editingEnded()"));
        } else {
            QMetaMethod changed = m_property.notifySignal();
            if (!changed.isValid())
                changed = signalNamed(target, "textChanged()");
            if (changed.isValid())
                connect(target, changed, this, slotNamed(this, "targetChanged()"));
        }
    }
    m_observer =
        std::make_unique<KeyPathObserver>(m_root, m_keyPath, [this](const QString &) { updateTarget(); });
    updateTarget();
}

Binding::~Binding()
{
    m_observer.reset();
}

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
    unbind(target, metaProperty.name());
    return new Binding(target, metaProperty, root, keyPath, std::move(options));
}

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

QList<Binding *> Binding::bindingsOf(const QObject *target)
{
    return target ? target->findChildren<Binding *>(QString(), Qt::FindDirectChildrenOnly)
                  : QList<Binding *>();
}

int Binding::bindForm(QWidget *form, Observable *root, std::shared_ptr<void> keepAlive)
{
    if (!form)
        return 0;
    QList<QWidget *> widgets{form};
    widgets += form->findChildren<QWidget *>();
    int made = 0;
    for (QWidget *widget : widgets) {
        const QString keyPath = widget->property("bind").toString();
        if (keyPath.isEmpty())
            continue;
        if (!root) {
            Log::write(QStringLiteral("Vantory: binding of '%1' finds no key path '%2'")
                           .arg(describe(widget), keyPath));
            continue;
        }
        if (!keyPathResolves(root, keyPath))
            Log::write(QStringLiteral("Vantory: binding of '%1' finds no key path '%2'")
                           .arg(describe(widget), keyPath));

        BindingOptions options;
        options.transformerName = widget->property("bindTransformer").toString();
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
    m_shown = variant;
    if (m_property.read(m_target) == variant)
        return;
    m_updating = true;
    m_property.write(m_target, variant);
    m_updating = false;
}

void Binding::updateModel()
{
    if (m_updating || !m_target)
        return;
    const QVariant variant = m_property.read(m_target);
    Value value;
    if (m_formatter) {
        QString error;
        if (!m_formatter->getObjectValue(&value, variant.toString(), &error)) {
            m_lastError = error;
            showError(error);
            emit entryRefused(error);
            return;
        }
        m_lastError.clear();
    } else {
        value = BindingConversion::fromVariant(variant);
    }
    if (m_transformer) {
        try {
            value = m_transformer->reverseTransformedValue(value);
        } catch (const InternalInconsistencyException &error) {
            Log::write(error.reason());
            return;
        }
    }
    m_updating = true;
    m_root->setValueForKeyPath(value, m_keyPath);
    m_updating = false;
    // Show the stored form (a formatter may have normalised the entry).
    if (m_formatter)
        updateTarget();
}

void Binding::targetChanged()
{
    updateModel();
}

void Binding::editingEnded()
{
    // Return in a field that was not edited checks nothing (a SKU would be refused as its
    // own duplicate).
    if (m_target && m_property.read(m_target) == m_shown) {
        m_lastError.clear();
        return;
    }
    updateModel();
}

void Binding::showError(const QString &error)
{
    if (auto *widget = qobject_cast<QWidget *>(m_target.data()); widget && widget->isVisible())
        QToolTip::showText(widget->mapToGlobal(QPoint(0, widget->height())), error, widget);
}

namespace BindingConversion {

QVariant toVariant(const Value &value, QMetaType type)
{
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
        const auto color = Color::fromValue(value);
        return color ? color->toQColor() : QColor();
    }
    case QMetaType::QStringList:
        return value.isString() ? QStringList{value.toString()} : value.toStringList();
    default:
        break;
    }
    QVariant variant;
    switch (value.type()) {
    case Value::Type::Null:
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

Value fromVariant(const QVariant &variant)
{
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
    if (variant.metaType().flags().testFlag(QMetaType::IsEnumeration))
        return qint64(variant.toLongLong());
    return variant.canConvert<QString>() ? Value(variant.toString()) : Value();
}

} // namespace BindingConversion
