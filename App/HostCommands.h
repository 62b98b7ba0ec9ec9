#pragma once
// The command line of vantory-host: the jobs it does without a window.

#include <QStringList>

class QTextStream;

namespace HostCommands {

// Registers the plug-in classes with the host; done once before any document is read.
void registerPlugins();

// `list FILE`: the site and its pages with their plug-ins.
int list(const QString &path, QTextStream &out, QTextStream &err);
// `make-demo OUT`: writes the demo site document.
int makeDemo(const QString &path, QTextStream &out, QTextStream &err);
// `publish FILE FOLDER`: exports the site into the folder in the given mode.
int publish(const QString &path, const QString &folder, const QString &mode, QTextStream &out,
            QTextStream &err);

// The demo document built into the executable.
QString demoDocumentPath();

} // namespace HostCommands
