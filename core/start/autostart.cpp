#include "core/start/autostart.h"

#include "common/publisher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace orvedale {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

bool mustBeQuoted(const QString& argument) {
    return argument.isEmpty() || std::any_of(argument.begin(), argument.end(),
                                             [](QChar c) { return kReserved.contains(c); });
}

// A path as a line of a report: its control characters shown, not acted on.
QString oneLine(const QString& path) {
    QString line;
    for (const QChar c : path) {
        line += c.category() == QChar::Other_Control
                    ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                    : QString(c);
    }
    return shown(line);
}

} // namespace

std::optional<QString> unstartableCharacter(const QString& program) {
    for (const QChar c : program) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            return QStringLiteral("a line break");
        }
        if (c == QLatin1Char('\t')) {
            return QStringLiteral("a TAB");
        }
        if (c.category() == QChar::Other_Control) {
            return QStringLiteral("the control character U+%1")
                .arg(
                    QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
    }
    // GLib looks for the program before it turns "%%" back into "%", so finds no such file.
    if (program.contains(QLatin1Char('%'))) {
        return QStringLiteral("\"%\"");
    }
    return std::nullopt;
}

QString autostartEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + QLatin1String(publisher::kDesktopFileId) +
           QStringLiteral(".desktop");
}

QString autostartProgram(const QString& programPath, const QString& lumivarOnPath) {
    const QString self = QFileInfo(programPath).canonicalFilePath();
    if (!lumivarOnPath.isEmpty() && !self.isEmpty() &&
        QFileInfo(lumivarOnPath).canonicalFilePath() == self) {
        return QStringLiteral("lumivar");
    }
    return programPath;
}

QString desktopExecArgument(const QString& argument) {
    QString text;
    if (mustBeQuoted(argument)) {
        text += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\')) {
                text += QLatin1Char('\\');
            }
            text += c;
        }
        text += QLatin1Char('"');
    } else {
        text = argument;
    }
    // The value of a string key escapes its backslashes once more; % starts a field code.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return text;
}

QString autostartEntryText(const QString& program) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvedale\n"
                          "Comment=Watch web pages, hidden in the tray, with monitoring on\n"
                          "Exec=%1 --minimized --monitor\n"
                          "Icon=%2\n"
                          "Terminal=false\n")
        .arg(desktopExecArgument(program), QLatin1String(publisher::kDesktopFileId));
}

AutostartChange switchAutostart(bool on, const QString& entryPath, const QString& program) {
    if (!on) {
        if (!QFileInfo::exists(entryPath)) {
            return {true, QStringLiteral("Autostart was already off: %1 does not exist.")
                              .arg(shown(entryPath))};
        }
        QFile entry(entryPath);
        if (!entry.remove()) {
            return {false, QStringLiteral("Autostart is still on: %1 could not be removed: %2")
                               .arg(shown(entryPath), entry.errorString())};
        }
        return {true, QStringLiteral("Autostart is off: removed %1.").arg(shown(entryPath))};
    }
    if (const std::optional<QString> character = unstartableCharacter(program)) {
        return {false, QStringLiteral("Autostart is not on: the program's path %1 holds %2, which "
                                      "a desktop entry cannot start exactly. Run Orvedale from a "
                                      "folder without it, or put a link named lumivar to it on "
                                      "the PATH.")
                           .arg(oneLine(program), *character)};
    }
    const QString failed = QStringLiteral("Autostart is not on: %1 could not be written: %2");
    if (!QDir().mkpath(QFileInfo(entryPath).path())) {
        return {false, failed.arg(shown(entryPath), QStringLiteral("its folder cannot be made"))};
    }
    QSaveFile entry(entryPath);
    if (!entry.open(QIODevice::WriteOnly) ||
        entry.write(autostartEntryText(program).toUtf8()) < 0 || !entry.commit()) {
        return {false, failed.arg(shown(entryPath), entry.errorString())};
    }
    return {true, QStringLiteral("Autostart is on: %1 starts Orvedale at login, hidden in the "
                                 "tray, with monitoring on.")
                      .arg(shown(entryPath))};
}

} // namespace orvedale
