#pragma once
// A plain container view whose hidden state can be bound ("hidden"), so that a stored value
// can hide a part of a form.

#include <QWidget>

class ContainerView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool hidden READ isHidden WRITE setHidden)
public:
    using QWidget::QWidget;
};
