/*
 * Prints Qt values readably in GoogleTest messages, keeps the event loop turning while a test
 * waits, and runs other programs to their end. The waiting helpers poll in the calling thread, so
 * timers, queued slots and socket signals run inside them.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
void PrintTo(const QStringList &s, std::ostream *os)
{
    *os << '[' << s.join(", ").toStdString() << ']';
}
void PrintTo(const QByteArray &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
void PrintTo(const QDateTime &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}
void PrintTo(const QUrl &u, std::ostream *os)
{
    *os << '<' << u.toString().toStdString() << '>';
}

namespace TestSupport {

QString outputDirectory()
{
    // The environment variable wins over the folder built into the program, and the folder is
    // created on each call if it is missing.
    QString dir = qEnvironmentVariable("VANTORY_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QStringLiteral(VANTORY_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // The condition gets one last look after the deadline, since the events just run may have
        // met it.
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns at once when nothing is pending, so this short sleep keeps the
        // loop from using a whole core.
        QThread::msleep(1);
    }
    return true;
}

void runEventsFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

void processEvents(int rounds)
{
    // A later round can pick up work that the handlers of an earlier one queued.
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program settles the web engine's sandbox itself, as it does when a user runs it.
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Collects the killed process before its QProcess goes out of scope.
        process.waitForFinished();
        run.err = QStringLiteral("timed out");
        return run;
    }
    // The exit code means nothing after a crash, so -1 stands in for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace TestSupport
