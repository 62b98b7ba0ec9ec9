#pragma once
// Two-way bindings between a widget property and an observable key path, with an optional
// value transformer (by name or instance) and an optional formatter. Forms declare bindings
// on their widgets as dynamic properties, wired by bindForm() after the form is built:
//   bind            the key path ("selection.name")
//   bindProperty    the widget property (default: the widget's user property)
//   bindTransformer the name of a registered value transformer
//   bindType        the stored kind: "integer", "double", "boolean" or "string" (a check box
//                   that keeps a flag as the number 1 or 0)
//   formatter       the name of a registered formatter class
//   bind<Property>  a one-way binding of another property ("bindEnabled", "bindToolTip",
//                   "bindHidden", "bindSelectedIdentifier"), with bind<Property>Transformer
// A declared binding that cannot be wired is logged and skipped; the form works on.

#include "Platform/Formatter.h"
#include "Platform/Value.h"
#include "Platform/ValueTransformer.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>

#include <memory>

class KeyPathObserver;
class Observable;

struct BindingOptions {
    QString transformerName;
    ValueTransformerPtr transformer; // wins over transformerName
    FormatterPtr formatter;
    // Store every change at once (each keystroke); otherwise when editing ends. Text fields
    // with a formatter store when editing ends (see validatesImmediately); an entry it
    // refuses shows the formatter's message, and the field returns to the stored value.
    bool continuous = true;
    // With a formatter: every change the formatter accepts is stored at once as well; a
    // refused one waits for the end of editing.
    bool validatesImmediately = false;
    // Model to widget only: what the widget shows is never stored.
    bool oneWay = false;
    // The kind the model stores (null: as the widget or formatter gives it).
    Value::Type storedType = Value::Type::Null;
    // Keeps the observed root alive as long as the binding.
    std::shared_ptr<void> keepAlive;
};

class Binding final : public QObject {
    Q_OBJECT
public:
    ~Binding() override;

    // Binds `property` of `target` to `keyPath` below `root`; replaces an earlier binding of
    // the same property. Answers none (and logs) when the binding cannot be made. A raw root
    // must outlive the binding (or be kept by options.keepAlive); a shared one is kept.
    static Binding *bind(QObject *target, const QByteArray &property, Observable *root,
                         const QString &keyPath, BindingOptions options = {});
    static Binding *bind(QObject *target, const QByteArray &property, const std::shared_ptr<Observable> &root,
                         const QString &keyPath, BindingOptions options = {});
    static void unbind(QObject *target, const QByteArray &property = {});
    static Binding *bindingFor(const QObject *target, const QByteArray &property = {});
    static QList<Binding *> bindingsOf(const QObject *target);

    // The stored kind a "bindType" name stands for; null for none or an unknown name.
    static Value::Type storedTypeNamed(const QString &name);

    // Wires every binding declared on the form and the widgets below it; answers how many
    // were made. `keepAlive` is shared by all of them.
    static int bindForm(QWidget *form, Observable *root, std::shared_ptr<void> keepAlive = {});
    static int bindForm(QWidget *form, const std::shared_ptr<Observable> &root)
    {
        return bindForm(form, root.get(), root);
    }

    // Shows a refused entry's message at `position` (global) beside `anchor`, once the focus
    // has moved on: a change of focus hides tool tips at once.
    static void showRefusal(QWidget *anchor, const QPoint &position, const QString &message);

    QObject *target() const { return m_target; }
    QByteArray property() const { return m_property.name(); }
    QString keyPath() const { return m_keyPath; }
    ValueTransformerPtr transformer() const { return m_transformer; }
    Formatter *formatter() const { return m_formatter.get(); }
    // True while the binding writes the model or the widget (a widget change then comes
    // from the model, not from the user).
    bool isUpdating() const { return m_updating; }
    // The error of the last refused entry; empty after an accepted one.
    QString lastError() const { return m_lastError; }

    // Model to widget; called on every change of the key path.
    void updateTarget();
    // Widget to model; called by the widget's change signal or when editing ends.
    void updateModel();

signals:
    // The formatter refused what was typed; nothing was stored.
    void entryRefused(const QString &errorDescription);

private slots:
    void targetChanged();
    void editingEnded();

private:
    Binding(QObject *target, const QMetaProperty &property, Observable *root, const QString &keyPath,
            BindingOptions options);
    QVariant variantForTarget(const Value &value) const;
    // The entry as the value to store; false (nothing to store) when the formatter refuses it.
    bool modelValue(Value &value, QString &error) const;
    void showError(const QString &error);

    QPointer<QObject> m_target;
    QMetaProperty m_property;
    Observable *m_root;
    QString m_keyPath;
    ValueTransformerPtr m_transformer;
    FormatterPtr m_formatter;
    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<KeyPathObserver> m_observer;
    QString m_lastError;
    QVariant m_shown; // what the model last gave the widget
    Value::Type m_storedType = Value::Type::Null;
    bool m_continuousFormatter = false;
    bool m_updating = false;
};

namespace BindingConversion {
// Value to a variant of the given type (a colour object to QColor, arrays to QStringList, ...);
// null gives the type's default value.
QVariant toVariant(const Value &value, QMetaType type);
Value fromVariant(const QVariant &variant);
} // namespace BindingConversion
