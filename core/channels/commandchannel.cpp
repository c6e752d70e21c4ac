#include "core/channels/commandchannel.h"

#include "core/channels/utf8cut.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

#include <csignal>
#include <unistd.h>

namespace orvedale {
namespace {

// The environment's share of a change; the whole of it is in the file.
constexpr int kAddedBytes = 8 * 1024;
// After the polite end of a command that outlives its time, the hard one.
constexpr int kTermGraceMs = 2000;

void signalGroup(qint64 pid, int signal) {
    if (pid > 0) {
        ::kill(-pid_t(pid), signal);
    }
}

} // namespace

std::optional<QStringList> commandWords(const QString& commandLine) {
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype at = 0; at < commandLine.size(); ++at) {
        const QChar c = commandLine.at(at);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = commandLine.indexOf(QLatin1Char('\''), at + 1);
            if (close < 0) {
                return std::nullopt;
            }
            word += commandLine.sliced(at + 1, close - at - 1);
            inWord = true;
            at = close;
        } else if (c == QLatin1Char('"')) {
            for (++at;; ++at) {
                if (at >= commandLine.size()) {
                    return std::nullopt;
                }
                const QChar d = commandLine.at(at);
                if (d == QLatin1Char('"')) {
                    break;
                }
                if (d == QLatin1Char('\\') && at + 1 < commandLine.size() &&
                    QStringView(u"\"\\$`\n").contains(commandLine.at(at + 1))) {
                    ++at;
                }
                word += commandLine.at(at);
            }
            inWord = true;
        } else if (c == QLatin1Char('\\')) {
            if (at + 1 < commandLine.size()) {
                word += commandLine.at(++at);
            }
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) {
                words << word;
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words << word;
    }
    return words;
}

QProcessEnvironment commandEnvironment(const ChannelEvent& event, const QString& jsonFile) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEDALE_EVENT"), eventName(event.kind));
    environment.insert(QStringLiteral("ORVEDALE_URL"), event.page.url);
    environment.insert(QStringLiteral("ORVEDALE_TIME"), event.time.toUTC().toString(Qt::ISODate));
    environment.insert(QStringLiteral("ORVEDALE_SUMMARY"), event.summary);
    environment.insert(
        QStringLiteral("ORVEDALE_ADDED"),
        QString::fromUtf8(cutUtf8(event.added.join(QLatin1Char('\n')), kAddedBytes)));
    environment.insert(QStringLiteral("ORVEDALE_JSON_FILE"), jsonFile);
    return environment;
}

Delivery runCommand(const QStringList& words, const ChannelEvent& event,
                    std::chrono::milliseconds limit, const StopFlag* stop) {
    if (words.isEmpty()) {
        return {false, QStringLiteral("no command is given"), {}};
    }
    const QByteArray json = eventJson(event);
    // QTemporaryFile makes it readable by its owner alone.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/orvedale-event-XXXXXX.json"));
    if (!file.open() || file.write(json) != json.size() || !file.flush()) {
        return {false,
                QStringLiteral("the event file could not be written: ") + file.errorString(),
                {}};
    }
    file.close();

    QProcess process;
    process.setProgram(words.first());
    process.setArguments(words.mid(1));
    process.setProcessEnvironment(commandEnvironment(event, file.fileName()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own, so that the processes it starts end with it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted()) {
        return {false, process.errorString(), {}};
    }
    const qint64 group = process.processId();
    process.write(json);
    process.closeWriteChannel();
    const auto until = std::chrono::steady_clock::now() + limit;
    bool finished = false;
    while (!finished && !(stop && stop->load()) && std::chrono::steady_clock::now() < until) {
        finished = process.waitForFinished(100);
    }
    if (!finished) {
        signalGroup(group, SIGTERM);
        process.waitForFinished(kTermGraceMs);
        // Children that outlive their parent's end, too.
        signalGroup(group, SIGKILL);
        process.waitForFinished(-1);
        return {false,
                QStringLiteral("ended after %1 s without finishing").arg(limit.count() / 1000),
                QString::fromLocal8Bit(process.readAll()).left(kAnswerChars)};
    }
    const QString answer = QString::fromLocal8Bit(process.readAll()).left(kAnswerChars);
    if (process.exitStatus() != QProcess::NormalExit) {
        return {false, QStringLiteral("the command crashed"), answer};
    }
    if (process.exitCode() != 0) {
        return {false, QStringLiteral("exit status %1").arg(process.exitCode()), answer};
    }
    return {true, QStringLiteral("exit status 0"), answer};
}

} // namespace orvedale
