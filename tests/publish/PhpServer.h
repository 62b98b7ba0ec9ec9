#pragma once
// php's built-in web server on a free port of 127.0.0.1 (port 0, the port it reports), serving
// one folder, with a small blocking client for the tests.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class PhpServer final {
public:
    // `settings` are more php.ini settings ("sendmail_path=...").
    explicit PhpServer(const QString &root, const QStringList &settings = {});
    ~PhpServer();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT" followed by the path.
    QString url(const QString &path) const;
    // What the server printed so far (its start line, requests and PHP's complaints).
    QString log();

    struct Answer {
        int status = 0;
        QByteArray body;
    };
    Answer get(const QString &path);
    Answer post(const QString &path, const QByteArray &form);

private:
    quint16 m_port = 0;
    QProcess m_process;
    QString m_log;
};

// Whether the text holds one of PHP's warnings, notices or errors.
bool hasPhpComplaint(const QString &text);
