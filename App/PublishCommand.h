#pragma once
// The command line's publish job:
//   vantory-host publish DOCUMENT --out FOLDER [--mode publish|export|preview] [--base URL]
// (the folder may also follow the document as a second argument)

#include <QStringList>

namespace PublishCommand {
// Whether the command line asks for this job (its first argument is "publish").
bool matches(int argc, char **argv);
// Runs the job on the arguments after "publish"; answers the process exit code (0 done,
// 1 failed, 2 bad arguments). Needs a running QGuiApplication.
int run(const QStringList &arguments);
} // namespace PublishCommand
