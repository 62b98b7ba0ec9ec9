#include "Log.h"

#include <QMutex>

#include <cstdio>

namespace {
QMutex g_mutex;
bool g_capturing = false;
QStringList g_lines;
} // namespace

namespace Log {

void write(const QString &line)
{
    QMutexLocker lock(&g_mutex);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    if (g_capturing)
        g_lines << line;
}

void startCapture()
{
    QMutexLocker lock(&g_mutex);
    g_capturing = true;
    g_lines.clear();
}

QStringList capturedLines()
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

void stopCapture()
{
    QMutexLocker lock(&g_mutex);
    g_capturing = false;
    g_lines.clear();
}

} // namespace Log
