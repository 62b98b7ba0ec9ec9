#include "PhpServer.h"

#include "TestSupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {

PhpServer::Answer finish(QNetworkReply *reply)
{
    TestSupport::waitUntil([reply] { return reply->isFinished(); }, 15000);
    PhpServer::Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             reply->readAll()};
    reply->deleteLater();
    return answer;
}

} // namespace

PhpServer::PhpServer(const QString &root, const QStringList &settings)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-d"), QStringLiteral("display_errors=1"),
                          QStringLiteral("-d"), QStringLiteral("error_reporting=-1"),
                          QStringLiteral("-d"), QStringLiteral("log_errors=1")};
    for (const QString &setting : settings)
        arguments << QStringLiteral("-d") << setting;
    arguments << QStringLiteral("-S") << QStringLiteral("127.0.0.1:0") << QStringLiteral("-t") << root;
    m_process.start(QStringLiteral("php"), arguments);
    if (!m_process.waitForStarted())
        return;
    // The start line names the port the system chose.
    static const QRegularExpression started(QStringLiteral("\\(http://127\\.0\\.0\\.1:(\\d+)\\) started"));
    TestSupport::waitUntil(
        [this] {
            const QRegularExpressionMatch match = started.match(log());
            if (match.hasMatch())
                m_port = match.captured(1).toUShort();
            return m_port != 0 || m_process.state() == QProcess::NotRunning;
        },
        10000);
}

PhpServer::~PhpServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString PhpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QString PhpServer::log()
{
    m_log += QString::fromUtf8(m_process.readAll());
    return m_log;
}

PhpServer::Answer PhpServer::get(const QString &path)
{
    QNetworkAccessManager network;
    return finish(network.get(QNetworkRequest(QUrl(url(path)))));
}

PhpServer::Answer PhpServer::post(const QString &path, const QByteArray &form)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url(path))};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    return finish(network.post(request, form));
}

bool hasPhpComplaint(const QString &text)
{
    for (const char *word : {"Warning", "Notice", "Deprecated", "Fatal error", "Parse error", "Uncaught"}) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}
