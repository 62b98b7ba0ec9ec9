#pragma once
// A pop-up button whose items stand for stored values: each item carries an object (a text)
// and a tag (a number), declared on the form as the string lists "itemObjects" and "itemTags"
// beside the items. Bindings choose an item by its object ("selectedObject") or its tag
// ("selectedTag"); a value that no item stands for shows no item.

#include <QComboBox>

class PopUpButton : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString selectedObject READ selectedObject WRITE setSelectedObject NOTIFY selectionDidChange)
    Q_PROPERTY(int selectedTag READ selectedTag WRITE setSelectedTag NOTIFY selectionDidChange)
public:
    explicit PopUpButton(QWidget *parent = nullptr);

    // Appends an item standing for `object` (its tag is the object read as a number).
    void addItemWithObject(const QString &title, const QString &object);

    QString objectAt(int index) const;
    int tagAt(int index) const;
    int indexOfObject(const QString &object) const;
    int indexOfTag(int tag) const;

    // Empty without a chosen item.
    QString selectedObject() const { return objectAt(currentIndex()); }
    void setSelectedObject(const QString &object) { setCurrentIndex(indexOfObject(object)); }
    // 0 without a chosen item.
    int selectedTag() const { return tagAt(currentIndex()); }
    void setSelectedTag(int tag) { setCurrentIndex(indexOfTag(tag)); }

signals:
    void selectionDidChange();

private:
    QStringList itemObjects() const;
};
