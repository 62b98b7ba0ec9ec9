#include "Log.h"

#include <QByteArray>
#include <QMutex>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {
QMutex g_mutex;
bool g_capturing = false;
QStringList g_lines;
QByteArray g_journalSocket = QByteArrayLiteral("/run/systemd/journal/socket");

// One entry in the journal's native format; the message goes length-prefixed so that any
// byte in it is kept. Nothing happens where no journal listens, and a busy one is not waited for.
void sendToJournal(const QByteArray &message)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (g_journalSocket.isEmpty() || size_t(g_journalSocket.size()) >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, g_journalSocket.constData(), size_t(g_journalSocket.size()));
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    QByteArray entry = QByteArrayLiteral("PRIORITY=3\nSYSLOG_IDENTIFIER=vantory\nMESSAGE\n");
    const quint64 length = qToLittleEndian(quint64(message.size()));
    entry.append(reinterpret_cast<const char *>(&length), sizeof(length));
    entry.append(message);
    entry.append('\n');
    ::sendto(fd, entry.constData(), size_t(entry.size()), MSG_NOSIGNAL | MSG_DONTWAIT,
             reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    ::close(fd);
}
} // namespace

namespace Log {

void write(const QString &line)
{
    QMutexLocker lock(&g_mutex);
    const QByteArray text = line.toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    sendToJournal(text);
    if (g_capturing)
        g_lines << line;
}

QString journalSocket()
{
    QMutexLocker lock(&g_mutex);
    return QString::fromLocal8Bit(g_journalSocket);
}

void setJournalSocket(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    g_journalSocket = path.toLocal8Bit();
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
