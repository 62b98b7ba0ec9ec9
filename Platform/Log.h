#pragma once
// The system log: one line per failure on stderr and, where one runs, in the systemd journal.
// Tests capture the lines.

#include <QString>
#include <QStringList>

namespace Log {
// Writes one line ("Vantory - Error writing JSON file to temp dir: ...").
void write(const QString &line);
// The journal's socket (tests listen on one of their own); empty sends nothing there.
QString journalSocket();
void setJournalSocket(const QString &path);
// Capture for tests: while capturing, lines are kept (and still printed).
void startCapture();
QStringList capturedLines();
void stopCapture();
} // namespace Log
