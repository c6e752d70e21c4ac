#pragma once

#include <QString>

#include <optional>

namespace orvedale {

// The desktop entry in the user's autostart folder that starts Lumivar at login.

// $XDG_CONFIG_HOME/autostart/example.orvedale.Lumivar.desktop
QString autostartEntryPath();

// The command the entry runs: `lumivar` when that name on the PATH is this very program,
// else the program's own path, so that a program run from its build folder is found too.
QString autostartProgram(const QString& programPath, const QString& lumivarOnPath);

// One argument as the Exec key of a desktop entry wants it: quoted when it must be, with
// the escapes of the quoting and of the string value, and % doubled.
QString desktopExecArgument(const QString& argument);

QString autostartEntryText(const QString& program);

// What in the program's path no desktop entry can carry so that every launcher starts exactly
// that path (a control character, or %); nothing when all can be.
std::optional<QString> unstartableCharacter(const QString& program);

struct AutostartChange {
    bool done = false;
    QString report; // the line for the user: what was done, or why it failed
};

// Writes (on) or removes (off) the entry at `entryPath`.
AutostartChange switchAutostart(bool on, const QString& entryPath, const QString& program);

} // namespace orvedale
