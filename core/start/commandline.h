#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace orvedale {

// Lumivar's command line. Parsed before any window system is reached, so that the options
// that end the program at once work without a display.
class LumivarCommandLine {
public:
    enum class Action {
        OpenWindow, // start the program (also with no argument at all)
        ShowHelp,
        ShowVersion,
        SetAutostart,
        PrintHistory, // the newest historyCount() changes as text
        ExportPages,  // the site list to pageFile() ("-": the standard output)
        ImportPages,  // the pages of pageFile() into the site list
        Refuse,       // an unknown option or value: error() says which
    };

    explicit LumivarCommandLine(const QStringList& arguments);

    Action action() const { return m_action; }
    bool minimized() const { return m_minimized; }
    bool monitor() const { return m_monitor; }
    bool autostartOn() const { return m_autostartOn; }
    int historyCount() const { return m_historyCount; }
    QString pageFile() const { return m_pageFile; }
    QString error() const { return m_error; }

    // Names the program as it was started; call it once the application object exists.
    QString helpText() const { return m_parser.helpText(); }

private:
    struct Options;
    // Each true when the option decided the action.
    bool takePageFile(const Options& options);
    bool takeHistory(const Options& options, const QStringList& positional);
    bool takeAutostart(const Options& options);

    QCommandLineParser m_parser;
    Action m_action = Action::OpenWindow;
    bool m_minimized = false;
    bool m_monitor = false;
    bool m_autostartOn = false;
    int m_historyCount = 20;
    QString m_pageFile;
    QString m_error;
};

// "Lumivar 2.1.0": the product's version with the build's release number.
QString lumivarVersionText();

} // namespace orvedale
