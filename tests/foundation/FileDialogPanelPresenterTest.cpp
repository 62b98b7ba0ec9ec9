// The application's open and save panels: file dialogs whose choice reaches the completion
// once the dialog's own event handling is over, so a completion may run long work.

#include "TestSupport.h"

#include "Platform/Panels.h"
#include "Platform/Widgets/FileDialogPanelPresenter.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The presenter does not hand its dialog out, so it is looked for among the top-level windows. The
// visibility test skips a dialog that is closed and only awaits deletion.
QFileDialog *shownDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// What a publish or a failed save does in its completion: events run meanwhile (a progress
// dialog, a modal alert), among them the dialog's deletion.
void runEventsForAWhile()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
}

TEST(FileDialogPanelPresenterTest, ReturnInTheNameFieldHandsTheChoiceOnAfterTheDialogIsDone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogPanelPresenter presenter;

    struct Case {
        const char *name;
        bool save;
    } const cases[] = {{"open panel for a folder", false}, {"save panel", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList chosen;
        int calls = 0;
        bool insideKeyPress = false;
        // insideKeyPress is true just during the synchronous keyClick call, so a completion run
        // straight from the dialog's own handler would be caught here. chosen stays empty on any
        // code but OK, which the size check then reports.
        auto complete = [&](int returnCode, const QStringList &paths) {
            ++calls;
            EXPECT_FALSE(insideKeyPress) << "the completion runs after the key press has ended";
            if (returnCode == OpenPanel::OKButton)
                chosen = paths;
            runEventsForAWhile();
        };
        const QString typed = c.save ? dir.filePath("site.vsite") : dir.path();
        if (c.save) {
            // The panel is gone at the end of this block, before the key press answers it, so the
            // presenter has to take what it needs from it during the call.
            SavePanel panel;
            panel.message = "Save Site";
            presenter.beginSheetModal(panel, [&](int code, const QString &path) { complete(code, {path}); });
        } else {
            OpenPanel panel;
            panel.canChooseFiles = false;
            panel.canChooseDirectories = true;
            panel.message = "Publish Site Into";
            presenter.beginSheetModal(panel, complete);
        }
        // A QPointer turns null when its object is deleted, which the last check of the loop
        // relies on.
        QPointer<QFileDialog> dialog = shownDialog();
        ASSERT_TRUE(dialog);
        auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_TRUE(field);
        field->setText(typed);
        insideKeyPress = true;
        QTest::keyClick(field, Qt::Key_Return);
        insideKeyPress = false;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }));
        // Further events run here, so that a second call of the completion would still be counted.
        TestSupport::processEvents();
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(chosen.size(), 1);
        // Both sides go through absolutePath so that a trailing slash makes no difference.
        EXPECT_EQ(QDir(chosen.first()).absolutePath(), QDir(typed).absolutePath());
        EXPECT_TRUE(dialog.isNull()) << "the dialog is deleted once closed";
    }
}

} // namespace
