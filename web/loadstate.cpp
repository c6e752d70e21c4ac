/*
 * Computes the next load state from the current one. Each step returns a new value and changes
 * nothing in place, so the caller has to keep the result. A plain load runs Asked, Loading,
 * Committed, Complete. A refused download's content type travels along as the text until a
 * document comes in or the load breaks off.
 */
#include "web/loadstate.h"

#include <utility>

namespace orvedale {

using Phase = LoadState::Phase;

LoadState::LoadState(Phase phase, QString text) : m_phase(phase), m_text(std::move(text)) {}

bool LoadState::isBusy() const {
    return m_phase == Phase::Loading || m_phase == Phase::Committed || m_phase == Phase::OwnLoad;
}

bool LoadState::isComplete() const {
    return m_phase != Phase::Asked && m_phase != Phase::Loading && m_phase != Phase::Committed;
}

QString LoadState::download() const {
    const bool holdsOne =
        m_phase == Phase::Asked || m_phase == Phase::Loading || m_phase == Phase::DownloadRefused;
    return holdsOne ? m_text : QString();
}

LoadState LoadState::navigationAsked() const {
    // A load asked for while another runs counts as Loading at once, because started() leaves a
    // busy state as it is and would not move it on.
    return LoadState(isBusy() ? Phase::Loading : Phase::Asked, download());
}

// A reload brings no new address, so a document that was in stays in.
LoadState LoadState::reloadAsked() const {
    switch (m_phase) {
    case Phase::Loading:
    case Phase::Committed:
        return *this;
    case Phase::OwnLoad:
        // The document is already in, so this becomes a load asked for that still has to finish:
        // busy as before, but no longer complete.
        return LoadState(Phase::Committed);
    default:
        return LoadState(Phase::Asked, download());
    }
}

LoadState LoadState::started() const {
    if (m_phase == Phase::Asked) {
        return LoadState(Phase::Loading, m_text);
    }
    // With nothing asked for and nothing running, as after Complete or Failed, a start is the
    // page's own.
    return isBusy() ? *this : LoadState(Phase::OwnLoad);
}

LoadState LoadState::committed() const {
    switch (m_phase) {
    case Phase::Asked:
    case Phase::Loading:
        return LoadState(Phase::Committed);
    case Phase::BrokenOff:
    case Phase::DownloadRefused:
        // A document that arrives after the break-off has replaced the one before, so BrokenOff
        // and the refusal no longer hold.
        return LoadState(Phase::Stopped);
    default:
        return *this;
    }
}

LoadState LoadState::finished() const {
    return LoadState(Phase::Complete);
}

LoadState LoadState::stopped() const {
    switch (m_phase) {
    case Phase::Asked:
    case Phase::Loading:
        // The text decides what the load became: with a content type noted it was a download,
        // without one it merely broke off.
        return m_text.isEmpty() ? LoadState(Phase::BrokenOff)
                                : LoadState(Phase::DownloadRefused, m_text);
    case Phase::Committed:
    case Phase::OwnLoad:
    case Phase::Complete:
        return LoadState(Phase::Stopped);
    default:
        return *this;
    }
}

LoadState LoadState::failed(const QString& why) const {
    return LoadState(Phase::Failed, why);
}

LoadState LoadState::downloadRefused(const QString& contentType) const {
    switch (m_phase) {
    case Phase::Asked:
    case Phase::Loading:
        // The load still runs, so the type is only noted here; stopped() later turns it into
        // DownloadRefused, and committed() drops it.
        return LoadState(m_phase, contentType);
    case Phase::BrokenOff:
    case Phase::DownloadRefused:
        return LoadState(Phase::DownloadRefused, contentType);
    default:
        // Not what the load asked for became.
        return *this;
    }
}

LoadState LoadState::withoutDownload() const {
    switch (m_phase) {
    case Phase::Asked:
    case Phase::Loading:
        return LoadState(m_phase);
    case Phase::DownloadRefused:
        return LoadState(Phase::BrokenOff);
    default:
        return *this;
    }
}

} // namespace orvedale
