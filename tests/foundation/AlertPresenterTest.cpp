// The application's alert presenter: a modal message box with the alert's texts whose
// buttons answer the alert return codes.

#include "TestSupport.h"

#include "Platform/Widgets/AlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Seen {
    QString text;
    QString informativeText;
    QStringList buttons;
};

// Presses the button at `index` of the message box once it is shown, noting what it shows.
void pressWhenShown(int index, Seen &seen)
{
    QTimer::singleShot(50, [index, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return pressWhenShown(index, seen);
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons)
            seen.buttons << button->text();
        // The box lays its buttons out in platform order; press by title.
        const QString wanted = index == 0 ? QStringLiteral("Replace") : QStringLiteral("Keep Both");
        for (QAbstractButton *button : buttons) {
            if (button->text() == wanted)
                button->click();
        }
    });
}

TEST(QtAlertPresenterTest, ShowsTheTextsAndAnswersThePressedButton)
{
    QtAlertPresenter presenter;
    Alert alert;
    alert.title = "Replace the file?";
    alert.message = "A file of that name exists.";
    alert.buttons = {"Replace", "Keep Both"};
    for (int index : {1, 0}) {
        Seen seen;
        pressWhenShown(index, seen);
        EXPECT_EQ(presenter.runModal(alert), Alert::FirstButtonReturn + index);
        EXPECT_EQ(seen.text, alert.title);
        EXPECT_EQ(seen.informativeText, alert.message);
        EXPECT_EQ(seen.buttons.size(), 2);
    }
}

} // namespace
