/*
 * Runs a Chromium process and exchanges DevTools JSON with it over two pipes, blocking the caller
 * until an answer arrives or time runs out. start() has to succeed first, since it spawns the
 * browser and stores the session id that the page-level calls pass along. open(), evaluate() and
 * screenshot() go through call(), which sends one numbered request and reads messages until the
 * answer with that number comes. Messages that arrive in between go to handleEvent(), which sets
 * m_loaded and adds to m_pageErrors. Events are therefore noticed only while a method is reading
 * the pipe; nothing runs in the background.
 */
#include "HeadlessChromium.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace {

// Limits the wait for one answer in call() and, counted separately, the wait for the load event in
// open(), so one open() can wait about 40 seconds: 20 for each.
constexpr int CallTimeoutMs = 20000;

// A descriptor moved above the ones the child's dup2 calls write (3 and 4), closed on exec.
int highDescriptor(int fd)
{
    // Gives the lowest free descriptor from 10 upwards, so a pipe end that came back as 3 becomes
    // 10 or higher, and the old number is then closed.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return moved;
}

// Joins the message and the data of a protocol error with a space. A missing field reads as an
// empty string, so an error without data just ends in the space.
QString describe(const QJsonObject &error)
{
    return error.value(QLatin1String("message")).toString() + QLatin1Char(' ') +
           error.value(QLatin1String("data")).toString();
}

} // namespace

QString HeadlessChromium::executable()
{
    const QString configured = qEnvironmentVariable("VANTORY_CHROMIUM");
    // A configured value that cannot be found is returned as it stands instead of falling back to
    // PATH, so start() tries exactly that program and names it when the spawn fails.
    if (!configured.isEmpty())
        return QStandardPaths::findExecutable(configured).isEmpty()
                   ? configured
                   : QStandardPaths::findExecutable(configured);
    for (const char *name : {"chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

HeadlessChromium::~HeadlessChromium()
{
    // Without a process only descriptors can be left over: start() stores its pipe ends even when
    // the spawn fails.
    if (m_pid <= 0) {
        for (int fd : {m_toBrowser, m_fromBrowser})
            if (fd >= 0)
                close(fd);
        return;
    }
    // The answer is not read, and a failed write does not matter here, because the loop below
    // waits for the process itself to exit.
    send(QJsonObject{{QStringLiteral("id"), ++m_lastId},
                     {QStringLiteral("method"), QStringLiteral("Browser.close")}});
    close(m_toBrowser);
    close(m_fromBrowser);
    QDeadlineTimer deadline(5000);
    // With WNOHANG, waitpid() returns 0 while the child is still running, so this looks every 20
    // ms for about 5 seconds. Any other result, the pid or -1, ends the loop.
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            // The browser and its helpers share the process group it was started in.
            kill(-m_pid, SIGKILL);
            // Collects the exit status of the killed browser, so that it does not stay behind as a
            // zombie.
            waitpid(m_pid, nullptr, 0);
            break;
        }
        usleep(20000);
    }
}

// True means that the spawn, the attachment, the three domains and the viewport override all
// succeeded. `error` must not be null: it is written directly here and cleared by each call().
bool HeadlessChromium::start(const QString &profileFolder, int width, int height, QString *error)
{
    const QString program = executable();
    if (program.isEmpty()) {
        *error = QStringLiteral("no chromium on PATH (install the Debian package chromium)");
        return false;
    }
    // The folder has to exist before the spawn, because the child creates chromium.log in it and a
    // failed open there makes the spawn fail.
    QDir().mkpath(profileFolder);
    // A browser that dies would otherwise take the test with it on the next write.
    std::signal(SIGPIPE, SIG_IGN);
    // Index 0 is the read end of a pipe and 1 its write end. The browser gets toBrowser[0] and
    // fromBrowser[1]; the other two stay in this process.
    int toBrowser[2];
    int fromBrowser[2];
    if (pipe(toBrowser) != 0 || pipe(fromBrowser) != 0) {
        *error = QStringLiteral("no pipe");
        return false;
    }
    // If fromBrowser[1] were itself descriptor 3, the child's first dup2 would overwrite it before
    // the second could copy it to 4. Moving all four ends out of that range rules this out.
    for (int *fd : {&toBrowser[0], &toBrowser[1], &fromBrowser[0], &fromBrowser[1]})
        *fd = highDescriptor(*fd);

    QStringList arguments{program,
                          QStringLiteral("--headless"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--disable-quic"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--disable-extensions"),
                          QStringLiteral("--mute-audio"),
                          QStringLiteral("--hide-scrollbars"),
                          QStringLiteral("--remote-debugging-pipe"),
                          QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1"),
                          QStringLiteral("--window-size=%1,%2").arg(width).arg(height),
                          QStringLiteral("--user-data-dir=") + profileFolder};
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        arguments.append(QStringLiteral("--no-sandbox"));
    arguments.append(QStringLiteral("about:blank"));

    // storage owns the encoded bytes and argv only points into them, so both have to live until
    // posix_spawn() has returned.
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray logPath = QFile::encodeName(profileFolder + QStringLiteral("/chromium.log"));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they were added. A dup2 copy is not closed on exec, so 3 and 4
    // reach the browser while the originals disappear from it.
    posix_spawn_file_actions_adddup2(&actions, toBrowser[0], 3);
    posix_spawn_file_actions_adddup2(&actions, fromBrowser[1], 4);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The log is emptied at each start. Descriptor 1 must be opened before the next action copies
    // it to 2, so that standard error lands in the same file.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 stands for a new group whose id is the child's own pid, which is what lets the
    // destructor signal the whole group as -m_pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    // posix_spawn() takes a path and does not search PATH, which is why executable() resolves the
    // names beforehand.
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // These ends now belong to the browser. If fromBrowser[1] stayed open here, readMessage()
    // would never see end of file after the browser dies.
    close(toBrowser[0]);
    close(fromBrowser[1]);
    m_toBrowser = toBrowser[1];
    m_fromBrowser = fromBrowser[0];
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling or
        // waiting for a process that is not ours.
        m_pid = -1;
        *error =
            QStringLiteral("could not start %1: %2").arg(program, QString::fromLocal8Bit(strerror(spawned)));
        return false;
    }

    // This first request also waits for the browser to come up: it stays in the pipe until the
    // browser reads it, within the time limit of call().
    const QJsonObject target = call(QStringLiteral("Target.createTarget"),
                                    {{QStringLiteral("url"), QStringLiteral("about:blank")}}, error);
    if (!error->isEmpty())
        return false;
    // flatten makes the page's messages travel on the same pipe as plain messages tagged with a
    // sessionId, which is the form call() sends and reads.
    const QJsonObject attached = call(QStringLiteral("Target.attachToTarget"),
                                      {{QStringLiteral("targetId"), target.value(QLatin1String("targetId"))},
                                       {QStringLiteral("flatten"), true}},
                                      error);
    m_session = attached.value(QLatin1String("sessionId")).toString();
    if (!error->isEmpty() || m_session.isEmpty())
        return false;
    // A domain sends its events only once it is enabled. handleEvent() needs all three: load
    // events from Page, exceptions and console calls from Runtime, entries from Log.
    for (const char *domain : {"Page.enable", "Runtime.enable", "Log.enable"}) {
        call(QLatin1String(domain), {}, error, m_session);
        if (!error->isEmpty())
            return false;
    }
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
         {{QStringLiteral("width"), width},
          {QStringLiteral("height"), height},
          {QStringLiteral("deviceScaleFactor"), 1},
          {QStringLiteral("mobile"), false}},
         error, m_session);
    return error->isEmpty();
}

bool HeadlessChromium::open(const QString &url, QString *error)
{
    // Reset before the request goes out, because call() may already handle events of the new page
    // while it waits for the answer. Resetting later could wipe out the load event and leave the
    // loop below waiting until its deadline.
    m_pageErrors.clear();
    m_loaded = false;
    const QJsonObject navigated =
        call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}}, error, m_session);
    if (!error->isEmpty())
        return false;
    // A navigation that fails, for instance on a refused connection, is answered with a normal
    // result that carries errorText, so call() has left `error` empty.
    if (navigated.contains(QLatin1String("errorText"))) {
        *error = navigated.value(QLatin1String("errorText")).toString();
        return false;
    }
    // One deadline covers the whole loop and is not renewed for each message. The loop is skipped
    // when the load event already came in during call().
    QDeadlineTimer deadline(CallTimeoutMs);
    while (!m_loaded) {
        QJsonObject message;
        if (!readMessage(&message, int(deadline.remainingTime()))) {
            *error = QStringLiteral("no load event from %1").arg(url);
            return false;
        }
        handleEvent(message);
    }
    return true;
}

QJsonValue HeadlessChromium::evaluate(const QString &expression, QString *error)
{
    // call() writes through its error pointer unconditionally, so a local string is what allows
    // `error` to be null here.
    QString failure;
    // returnByValue has the result sent as JSON instead of a handle to an object in the page. For
    // 1+1 the inner result object then carries the value 2.
    const QJsonObject result = call(QStringLiteral("Runtime.evaluate"),
                                    {{QStringLiteral("expression"), expression},
                                     {QStringLiteral("returnByValue"), true},
                                     {QStringLiteral("awaitPromise"), true}},
                                    &failure, m_session);
    if (failure.isEmpty() && result.contains(QLatin1String("exceptionDetails")))
        failure = result.value(QLatin1String("exceptionDetails"))
                      .toObject()
                      .value(QLatin1String("exception"))
                      .toObject()
                      .value(QLatin1String("description"))
                      .toString();
    if (error)
        *error = failure;
    // An expression that evaluates to undefined also ends up as Undefined, because its answer has
    // no value field, so Undefined alone does not mean failure.
    return failure.isEmpty() ? result.value(QLatin1String("result")).toObject().value(QLatin1String("value"))
                             : QJsonValue(QJsonValue::Undefined);
}

bool HeadlessChromium::screenshot(const QString &pngPath, QString *error)
{
    const QJsonObject metrics = call(QStringLiteral("Page.getLayoutMetrics"), {}, error, m_session);
    if (!error->isEmpty())
        return false;
    const QJsonObject content = metrics.value(QLatin1String("cssContentSize")).toObject();
    const QJsonObject viewport = metrics.value(QLatin1String("cssLayoutViewport")).toObject();
    // Sizes are in CSS pixels: as wide as the viewport and as tall as the content, up to 6000. A
    // page 1500 high is captured whole, one 9000 high is cut at 6000.
    const QJsonObject clip{
        {QStringLiteral("x"), 0},
        {QStringLiteral("y"), 0},
        {QStringLiteral("width"), viewport.value(QLatin1String("clientWidth")).toDouble()},
        {QStringLiteral("height"), qMin(content.value(QLatin1String("height")).toDouble(), 6000.0)},
        {QStringLiteral("scale"), 1}};
    const QJsonObject shot = call(QStringLiteral("Page.captureScreenshot"),
                                  {{QStringLiteral("format"), QStringLiteral("png")},
                                   {QStringLiteral("clip"), clip},
                                   {QStringLiteral("captureBeyondViewport"), true}},
                                  error, m_session);
    if (!error->isEmpty())
        return false;
    QFile file(pngPath);
    // Writing 0 bytes counts as a failure too, which catches an answer without image data.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromBase64(shot.value(QLatin1String("data")).toString().toLatin1())) <= 0) {
        *error = QStringLiteral("cannot write %1").arg(pngPath);
        return false;
    }
    return true;
}

// Returns the result object of one request, or an empty object with `error` set. Some commands
// answer with an empty object as well, so callers have to test `error` and not the return value.
QJsonObject HeadlessChromium::call(const QString &method, const QJsonObject &params, QString *error,
                                   const QString &session)
{
    error->clear();
    const int id = ++m_lastId;
    QJsonObject message{
        {QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
    // Without a session id the request addresses the browser itself, as the Target commands in
    // start() do.
    if (!session.isEmpty())
        message.insert(QStringLiteral("sessionId"), session);
    if (!send(message)) {
        *error = QStringLiteral("the browser is gone (%1)").arg(method);
        return {};
    }
    QDeadlineTimer deadline(CallTimeoutMs);
    for (;;) {
        QJsonObject answer;
        if (!readMessage(&answer, int(deadline.remainingTime()))) {
            *error = QStringLiteral("no answer to %1").arg(method);
            return {};
        }
        // Events have no id and read as 0, which matches no request because ids start at 1. A late
        // answer to a request that timed out also lands here, and handleEvent() ignores it since
        // it has no method.
        if (answer.value(QLatin1String("id")).toInt() != id) {
            handleEvent(answer);
            continue;
        }
        if (answer.contains(QLatin1String("error"))) {
            *error =
                method + QStringLiteral(": ") + describe(answer.value(QLatin1String("error")).toObject());
            return {};
        }
        return answer.value(QLatin1String("result")).toObject();
    }
}

bool HeadlessChromium::send(const QJsonObject &message)
{
    // Each message on the pipe ends with a NUL byte.
    const QByteArray data = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0';
    qsizetype written = 0;
    // write() may accept only part of the data, so the loop goes on from where it stopped. True
    // means that the bytes are in the pipe, not that the browser has read them.
    while (written < data.size()) {
        const ssize_t n = write(m_toBrowser, data.constData() + written, size_t(data.size() - written));
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool HeadlessChromium::readMessage(QJsonObject *message, int timeoutMs)
{
    // QDeadlineTimer takes -1 as never expiring, so negative times are raised to 0, which has
    // expired already.
    QDeadlineTimer deadline(qMax(timeoutMs, 0));
    for (;;) {
        // The buffer is searched before polling, so a complete message is delivered even with a
        // timeout of 0. Bytes behind the NUL stay for the next call, since one read can bring
        // several messages or part of one.
        const qsizetype end = m_buffer.indexOf('\0');
        if (end >= 0) {
            *message = QJsonDocument::fromJson(m_buffer.left(end)).object();
            m_buffer.remove(0, end + 1);
            return true;
        }
        pollfd ready{m_fromBrowser, POLLIN, 0};
        if (poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            return false;
        char chunk[65536];
        // poll() also wakes up when the browser closes its end. read() then returns 0, and the
        // caller fails at once instead of sitting out the timeout.
        const ssize_t n = read(m_fromBrowser, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, n);
    }
}

void HeadlessChromium::handleEvent(const QJsonObject &event)
{
    const QString method = event.value(QLatin1String("method")).toString();
    const QJsonObject params = event.value(QLatin1String("params")).toObject();
    if (method == QLatin1String("Page.loadEventFired")) {
        m_loaded = true;
    } else if (method == QLatin1String("Runtime.exceptionThrown")) {
        const QJsonObject details = params.value(QLatin1String("exceptionDetails")).toObject();
        // Falls back to the general text of the details when the thrown value has no description.
        m_pageErrors.append(QStringLiteral("exception: ") +
                            details.value(QLatin1String("exception"))
                                .toObject()
                                .value(QLatin1String("description"))
                                .toString(details.value(QLatin1String("text")).toString()));
    } else if (method == QLatin1String("Runtime.consoleAPICalled")) {
        const QString type = params.value(QLatin1String("type")).toString();
        // Only console.error and failed console.assert calls count as page errors; other console
        // output is dropped.
        if (type != QLatin1String("error") && type != QLatin1String("assert"))
            return;
        QStringList texts;
        for (const QJsonValue &argument : params.value(QLatin1String("args")).toArray()) {
            // Primitive arguments carry a value, objects a description. An error call with the
            // arguments n and 3 is recorded as "console.error: n 3".
            const QJsonObject object = argument.toObject();
            texts.append(object.contains(QLatin1String("value"))
                             ? object.value(QLatin1String("value")).toVariant().toString()
                             : object.value(QLatin1String("description")).toString());
        }
        m_pageErrors.append(QStringLiteral("console.%1: %2").arg(type, texts.join(QLatin1Char(' '))));
    } else if (method == QLatin1String("Log.entryAdded")) {
        const QJsonObject entry = params.value(QLatin1String("entry")).toObject();
        // A missing url reads as empty and passes the filter below, so an error entry that names
        // no address is kept.
        const QString url = entry.value(QLatin1String("url")).toString();
        // Addresses off this machine fail by design (no network), and the browser asks for a
        // site icon on its own; the page's own resources must load.
        if (entry.value(QLatin1String("level")).toString() == QLatin1String("error") &&
            (url.isEmpty() || url.startsWith(QLatin1String("http://127.0.0.1"))) &&
            !url.endsWith(QLatin1String("/favicon.ico")))
            m_pageErrors.append(
                QStringLiteral("log: %1 (%2)").arg(entry.value(QLatin1String("text")).toString(), url));
    }
}
