#pragma once
// The application's alert presenter: alerts as modal message boxes over the active window.

#include "Platform/Alert.h"

#include <QPointer>

class QWidget;

class QtAlertPresenter final : public AlertPresenter {
public:
    // Alerts appear over `parent` when given, else over the active window.
    explicit QtAlertPresenter(QWidget *parent = nullptr);
    int runModal(const Alert &alert) override;

private:
    QPointer<QWidget> m_parent;
};
