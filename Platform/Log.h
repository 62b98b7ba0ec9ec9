#pragma once
// The system log: one line per failure on stderr. Tests capture the lines.

#include <QString>
#include <QStringList>

namespace Log {
// Writes one line ("Vantory - Error writing JSON file to temp dir: ...").
void write(const QString &line);
// Capture for tests: while capturing, lines are kept (and still printed).
void startCapture();
QStringList capturedLines();
void stopCapture();
} // namespace Log
