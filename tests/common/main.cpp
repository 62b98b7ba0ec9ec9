// Test entry point: a headless QApplication (web views included) around GoogleTest.

#include "Platform/Widgets/WebEngineSandbox.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The host's own rule: off as root (CI runs as root), on wherever the engine can keep it.
    WebEngineSandbox::prepare();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking --no-first-run");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString out = qEnvironmentVariable("VANTORY_TEST_OUTPUT");
    if (!out.isEmpty())
        QDir().mkpath(out);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
