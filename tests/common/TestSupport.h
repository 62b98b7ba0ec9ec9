#pragma once
// Helpers shared by the test folders: printers for Qt types, output folder, event pumping.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <ostream>

void PrintTo(const QString &s, std::ostream *os);
void PrintTo(const QStringList &s, std::ostream *os);
void PrintTo(const QByteArray &s, std::ostream *os);
void PrintTo(const QDateTime &d, std::ostream *os);
void PrintTo(const QUrl &u, std::ostream *os);

namespace TestSupport {
// Folder for files the tests write for a person to look at (PNG renderings).
QString outputDirectory();
// Runs the event loop until `done` answers true or the time runs out; answers `done()`.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);
// Runs the event loop for this long (time for something that must not happen to show).
void runEventsFor(int ms);
// Lets queued main-queue work run.
void processEvents(int rounds = 3);

// One run of a program (offscreen): its exit code (-1 when it crashed or timed out) and output.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};
ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 120000);
} // namespace TestSupport
