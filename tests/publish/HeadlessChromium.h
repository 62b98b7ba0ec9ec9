#pragma once
// Debian's Chromium, headless, driven over the DevTools protocol on a pipe (file descriptors 3
// and 4 of the browser): opens pages, evaluates scripts, takes screenshots and collects what
// the pages reported as errors. Host names other than 127.0.0.1 resolve to nothing, so a page
// never reaches out of the machine.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class HeadlessChromium final {
public:
    // The browser: $VANTORY_CHROMIUM, else chromium or chromium-browser on PATH; empty when none.
    static QString executable();

    HeadlessChromium() = default;
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium &) = delete;
    HeadlessChromium &operator=(const HeadlessChromium &) = delete;

    // Starts the browser with a fresh profile in `profileFolder` and opens one page of the given
    // viewport; false with `error` set when it does not come up.
    bool start(const QString &profileFolder, int width, int height, QString *error);
    // Loads the address and waits for its load event.
    bool open(const QString &url, QString *error);
    // The value of a script expression (promises awaited); an exception gives an undefined value
    // and its text in `error`.
    QJsonValue evaluate(const QString &expression, QString *error = nullptr);
    // The whole page as a PNG file.
    bool screenshot(const QString &pngPath, QString *error);

    // Script exceptions, console errors and failed loads from 127.0.0.1 since the last open.
    QStringList pageErrors() const { return m_pageErrors; }

private:
    QJsonObject call(const QString &method, const QJsonObject &params, QString *error,
                     const QString &session = QString());
    bool send(const QJsonObject &message);
    bool readMessage(QJsonObject *message, int timeoutMs);
    void handleEvent(const QJsonObject &event);

    pid_t m_pid = -1;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    QByteArray m_buffer;
    int m_lastId = 0;
    QString m_session;
    QStringList m_pageErrors;
    bool m_loaded = false;
};
