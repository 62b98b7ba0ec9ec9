#pragma once
// The benchmarks' command-line options: "--name VALUE" pairs, with a default when absent.

#include <QDir>
#include <QString>
#include <QStringList>

namespace BenchOptions {

inline QString value(const QStringList &args, const QString &name, const QString &fallback = QString())
{
    const qsizetype at = args.indexOf(name);
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

inline int number(const QStringList &args, const QString &name, int fallback)
{
    bool ok = false;
    const int n = value(args, name).toInt(&ok);
    return ok ? n : fallback;
}

// The folder of --dir, made when missing, else `temporary`.
inline QString folder(const QStringList &args, const QString &temporary)
{
    const QString dir = value(args, QStringLiteral("--dir"), temporary);
    QDir().mkpath(dir);
    return dir;
}

} // namespace BenchOptions
