#include "core/start/commandline.h"

#include <QRegularExpression>

#include <optional>

namespace orvedale {
namespace {

constexpr int kMostHistory = 1'000'000;

bool looksNegative(const QString& value) {
    return value.size() > 1 && value[0] == QLatin1Char('-') && value[1].isDigit();
}

// The parser has no optional values: "--history=N" is taken as "--history N". The parser would
// take a negative N for options ("-1" as -1), so it is given after "--", as the value it is.
QStringList withHistorySplit(const QStringList& arguments) {
    const QString name = QStringLiteral("--history");
    const QString prefix = name + QLatin1Char('=');
    QStringList split;
    QStringList negatives;
    qsizetype i = 0;
    for (; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
        const QString& argument = arguments[i];
        const QStringList pieces = i > 0 && argument.startsWith(prefix)
                                       ? QStringList{name, argument.mid(prefix.size())}
                                       : QStringList{argument};
        for (const QString& piece : pieces) {
            if (split.size() > 1 && split.constLast() == name && looksNegative(piece)) {
                negatives << piece;
            } else {
                split << piece;
            }
        }
    }
    if (i < arguments.size() || !negatives.isEmpty()) {
        split << QStringLiteral("--");
    }
    return split + negatives + arguments.mid(i + 1);
}

std::optional<int> countOfChanges(const QStringList& values) {
    if (values.size() != 1 ||
        !QRegularExpression(QStringLiteral("^[0-9]+$")).match(values.constFirst()).hasMatch()) {
        return std::nullopt;
    }
    bool whole = false;
    const int count = values.constFirst().toInt(&whole);
    if (!whole || count < 1 || count > kMostHistory) {
        return std::nullopt;
    }
    return count;
}

} // namespace

struct LumivarCommandLine::Options {
    // Qt's own help adds --help-all with Qt's options, which this command line does not take.
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit.")};
    const QCommandLineOption minimized{
        QStringLiteral("minimized"),
        QStringLiteral("Start hidden in the system tray, as \"Minimize to System Tray\" does.")};
    const QCommandLineOption monitor{
        QStringLiteral("monitor"),
        QStringLiteral("Switch monitoring on once the window is up, as the On button does.")};
    const QCommandLineOption autostart{
        QStringLiteral("autostart"),
        QStringLiteral("Start Orvedale at login (on), hidden in the tray with monitoring on, "
                       "or no longer (off); then exit."),
        QStringLiteral("on|off")};
    const QCommandLineOption history{
        QStringLiteral("history"),
        QStringLiteral("Print the newest N changes of the change history, given as --history N "
                       "(20 if N is left out), and exit.")};
    const QCommandLineOption exportPages{
        QStringLiteral("export"),
        QStringLiteral("Write every page of the site list, with its options, to FILE as a page "
                       "file (- for the standard output), and exit."),
        QStringLiteral("FILE")};
    const QCommandLineOption importPages{
        QStringLiteral("import"),
        QStringLiteral("Add the pages of FILE (a page file, or one address a line) that are not "
                       "listed yet to the end of the site list, and exit."),
        QStringLiteral("FILE")};
};

LumivarCommandLine::LumivarCommandLine(const QStringList& arguments) {
    m_parser.setApplicationDescription(
        QStringLiteral("Orvedale watches web pages and tells you when one changes."));
    const Options o;
    m_parser.addOptions({o.help, o.version, o.minimized, o.monitor, o.autostart, o.history,
                         o.exportPages, o.importPages});

    if (!m_parser.parse(withHistorySplit(arguments))) {
        m_action = Action::Refuse;
        m_error = m_parser.errorText();
        return;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (!positional.isEmpty() && !m_parser.isSet(o.history)) {
        m_action = Action::Refuse;
        m_error = QStringLiteral("Unexpected argument '%1'.").arg(positional.constFirst());
        return;
    }
    if (m_parser.isSet(o.help)) {
        m_action = Action::ShowHelp;
        return;
    }
    if (m_parser.isSet(o.version)) {
        m_action = Action::ShowVersion;
        return;
    }
    if (takePageFile(o) || takeHistory(o, positional) || takeAutostart(o)) {
        return;
    }
    m_minimized = m_parser.isSet(o.minimized);
    m_monitor = m_parser.isSet(o.monitor);
}

bool LumivarCommandLine::takePageFile(const Options& o) {
    if (!m_parser.isSet(o.exportPages) && !m_parser.isSet(o.importPages)) {
        return false;
    }
    const QCommandLineOption& given = m_parser.isSet(o.exportPages) ? o.exportPages : o.importPages;
    const QStringList files = m_parser.values(given);
    if (int(m_parser.isSet(o.exportPages)) + int(m_parser.isSet(o.importPages)) +
            int(m_parser.isSet(o.history)) + int(m_parser.isSet(o.autostart)) >
        1) {
        m_action = Action::Refuse;
        m_error = QStringLiteral("Only one of --export, --import, --history and --autostart "
                                 "can be given at a time.");
    } else if (files.size() > 1 || files.constFirst().isEmpty()) {
        m_action = Action::Refuse;
        m_error = QStringLiteral("--%1 takes one file, not '%2'.")
                      .arg(given.names().constFirst(), files.join(QStringLiteral("', '")));
    } else {
        m_action = m_parser.isSet(o.exportPages) ? Action::ExportPages : Action::ImportPages;
        m_pageFile = files.constFirst();
    }
    return true;
}

bool LumivarCommandLine::takeHistory(const Options& o, const QStringList& positional) {
    if (!m_parser.isSet(o.history)) {
        return false;
    }
    if (m_parser.isSet(o.autostart)) {
        m_action = Action::Refuse;
        m_error = QStringLiteral("--history and --autostart cannot be given together.");
        return true;
    }
    if (!positional.isEmpty()) {
        const std::optional<int> count = countOfChanges(positional);
        if (!count) {
            m_action = Action::Refuse;
            m_error =
                QStringLiteral("--history takes a number of changes from 1 to %1, "
                               "not '%2'.")
                    .arg(QString::number(kMostHistory), positional.join(QStringLiteral("', '")));
            return true;
        }
        m_historyCount = *count;
    }
    m_action = Action::PrintHistory;
    return true;
}

bool LumivarCommandLine::takeAutostart(const Options& o) {
    if (!m_parser.isSet(o.autostart)) {
        return false;
    }
    const QStringList values = m_parser.values(o.autostart);
    const QString value = values.constLast();
    if (values.size() > 1 || (value != QLatin1String("on") && value != QLatin1String("off"))) {
        m_action = Action::Refuse;
        m_error = QStringLiteral("--autostart takes on or off, not '%1'.")
                      .arg(values.join(QStringLiteral("', '")));
        return true;
    }
    m_action = Action::SetAutostart;
    m_autostartOn = value == QLatin1String("on");
    return true;
}

QString lumivarVersionText() {
    return QStringLiteral("Lumivar " ORVEDALE_VERSION);
}

} // namespace orvedale
