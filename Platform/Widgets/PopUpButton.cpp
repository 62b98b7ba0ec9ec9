#include "PopUpButton.h"

namespace {
const char *const ItemObjectsProperty = "itemObjects";
const char *const ItemTagsProperty = "itemTags";
} // namespace

PopUpButton::PopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &PopUpButton::selectionDidChange);
}

void PopUpButton::addItemWithObject(const QString &title, const QString &object)
{
    QStringList objects = itemObjects();
    while (objects.size() < count())
        objects << QString();
    objects << object;
    setProperty(ItemObjectsProperty, objects);
    addItem(title);
}

QStringList PopUpButton::itemObjects() const
{
    return property(ItemObjectsProperty).toStringList();
}

QString PopUpButton::objectAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return itemObjects().value(index);
}

int PopUpButton::tagAt(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    const QStringList tags = property(ItemTagsProperty).toStringList();
    return (index < tags.size() ? tags.at(index) : objectAt(index)).toInt();
}

int PopUpButton::indexOfObject(const QString &object) const
{
    const QStringList objects = itemObjects();
    const int index = int(objects.indexOf(object));
    return index < count() ? index : -1;
}

int PopUpButton::indexOfTag(int tag) const
{
    for (int i = 0; i < count(); ++i)
        if (tagAt(i) == tag)
            return i;
    return -1;
}
