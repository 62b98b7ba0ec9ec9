#pragma once
// The web engine's sandbox for this process, settled before the application object exists.
// The sandbox stays on wherever the engine can run it; where the engine would instead end the
// whole program (it refuses to start as root, and it needs user namespaces), it is turned off
// so that web views start as whichever user runs the program.

#include <QString>

namespace WebEngineSandbox {

struct Decision {
    bool sandboxed = true;
    // Why it is off; empty while it is on.
    QString reason;
};

// The rule: off when the user turned it off, when running as root, or when no user namespace
// can be made; on otherwise.
Decision decide(bool turnedOffByUser, bool runsAsRoot, bool userNamespaces);

// Decides for this process and sets the engine's switch where the sandbox must be off. Call it
// once in main(), before QApplication (it may start a short-lived child process).
Decision prepare();

// Whether this process can make a user namespace and map its own user in it, tried in a child.
bool canCreateUserNamespace();

} // namespace WebEngineSandbox
