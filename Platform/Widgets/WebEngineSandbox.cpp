/*
 * Works out whether the web engine's sandbox can run in this process and sets an environment
 * variable when it cannot. prepare() gathers the facts, the last by trying a user namespace in a
 * forked child, and decide() turns them into an answer with a reason.
 */
#include "WebEngineSandbox.h"

#include <QByteArray>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char *const DisableSandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";

// Only async-signal-safe calls: it runs in a forked child.
bool writeFile(const char *path, const char *text)
{
    // Never creates the file: a missing one fails with ENOENT, which canCreateUserNamespace()
    // tells apart.
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t length = std::strlen(text);
    // One write for the whole text, as the kernel wants for the ID maps; a short write counts as a
    // failure.
    const bool written = ::write(fd, text, length) == static_cast<ssize_t>(length);
    ::close(fd);
    return written;
}

bool turnedOffByUser()
{
    return !qEnvironmentVariableIsEmpty(DisableSandboxVariable) ||
           qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

} // namespace

namespace WebEngineSandbox {

Decision decide(bool offByUser, bool runsAsRoot, bool userNamespaces)
{
    if (offByUser)
        return {false, QStringLiteral("turned off by the environment (QTWEBENGINE_DISABLE_SANDBOX or "
                                      "--no-sandbox)")};
    if (runsAsRoot)
        return {false, QStringLiteral("the program runs as root, where the web engine cannot keep it")};
    if (!userNamespaces)
        return {false, QStringLiteral("the system lets this user make no user namespace, which the "
                                      "web engine's sandbox needs")};
    return {};
}

bool canCreateUserNamespace()
{
    // The maps are made before the fork: the child may only make system calls.
    char uidMap[64];
    char gidMap[64];
    // For user 1000 this is "0 1000 1": ID 0 inside stands for 1000 outside, for one ID.
    std::snprintf(uidMap, sizeof(uidMap), "0 %u 1\n", static_cast<unsigned>(::getuid()));
    std::snprintf(gidMap, sizeof(gidMap), "0 %u 1\n", static_cast<unsigned>(::getgid()));
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER) != 0)
            ::_exit(1);
        // The kernel lets an ordinary user write the group map only after setgroups is denied. Old
        // kernels have no such file and need no denial.
        if (!writeFile("/proc/self/setgroups", "deny") && errno != ENOENT)
            ::_exit(2);
        if (!writeFile("/proc/self/uid_map", uidMap) || !writeFile("/proc/self/gid_map", gidMap))
            ::_exit(3);
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child; a signal may interrupt it, so it is taken up again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Decision prepare()
{
    const bool offByUser = turnedOffByUser();
    const bool root = ::getuid() == 0 || ::geteuid() == 0;
    // The child is only needed where the answer matters.
    const Decision decision = decide(offByUser, root, offByUser || root || canCreateUserNamespace());
    // When the user turned the sandbox off, the environment already says so and stays as it is.
    if (!decision.sandboxed && !offByUser)
        qputenv(DisableSandboxVariable, "1");
    return decision;
}

} // namespace WebEngineSandbox
