#pragma once

#include <QString>

namespace orvedale {

// Where the page's loading stands: the load last asked for, and any load of the page's own
// (a link, a script's navigation) that follows it. Each step gives the state after an event
// of the engine or a call of the browser control.
class LoadState {
public:
    enum class Phase {
        Asked,     // a load was asked for while the engine was idle; it has not started yet
        Loading,   // the load asked for runs; the document before still shows
        Committed, // the load asked for runs; its document has replaced the one before
        OwnLoad,   // the load asked for has finished; the page loads something of its own
        Complete,
        Stopped,         // broken off after its document had come in
        BrokenOff,       // broken off before its document came in: the one before still shows
        DownloadRefused, // broken off as a download, refused; text() is its content type
        Failed,          // the engine shows an error page of its own; text() says why
    };

    // Nothing asked for yet.
    LoadState() = default;

    Phase phase() const { return m_phase; }
    const QString& text() const { return m_text; }
    bool isBusy() const;
    // The load last asked for has finished, whoever finished it.
    bool isComplete() const;
    // The content type of a download refused since the load was asked for, if any.
    QString download() const;

    LoadState navigationAsked() const;
    LoadState reloadAsked() const;
    LoadState started() const;
    // The page's address changed: a new document came in.
    LoadState committed() const;
    // Ended with its document, or without an error page of the engine's own.
    LoadState finished() const;
    LoadState stopped() const;
    LoadState failed(const QString& why) const;
    LoadState downloadRefused(const QString& contentType) const;
    LoadState withoutDownload() const;

    bool operator==(const LoadState& other) const {
        return m_phase == other.m_phase && m_text == other.m_text;
    }
    bool operator!=(const LoadState& other) const { return !(*this == other); }

private:
    explicit LoadState(Phase phase, QString text = {});

    Phase m_phase = Phase::Complete;
    // The failure; or the content type of a download refused before the load asked for
    // brought its document, which is what the load became if it then breaks off.
    QString m_text;
};

} // namespace orvedale
