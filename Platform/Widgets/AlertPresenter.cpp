#include "AlertPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

QtAlertPresenter::QtAlertPresenter(QWidget *parent)
    : m_parent(parent)
{}

int QtAlertPresenter::runModal(const Alert &alert)
{
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    QMessageBox box(parent);
    switch (alert.style) {
    case Alert::Style::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Alert::Style::Informational:
        box.setIcon(QMessageBox::Information);
        break;
    case Alert::Style::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setText(alert.title);
    box.setInformativeText(alert.message);
    box.setWindowTitle(alert.title);
    const QStringList titles =
        alert.buttons.isEmpty() ? QStringList{QApplication::translate("Alert", "OK")} : alert.buttons;
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < titles.size(); ++i) {
        // The first button is the default; the others follow the platform's order.
        const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        buttons << box.addButton(titles.at(i), role);
    }
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    const qsizetype index = buttons.indexOf(box.clickedButton());
    return Alert::FirstButtonReturn + int(index < 0 ? 0 : index);
}
