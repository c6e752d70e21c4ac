// The site list's file and lock, and what the user does to its entries.
#include "core/watch/watcher.h"

#include <QDir>

namespace orvedale {

void Watcher::load() {
    SiteFile::Loaded loaded = m_siteFile.load(m_services.clock.now());
    if (!m_siteFile.otherComputer().isEmpty() && askToTakeOverList() &&
        m_siteFile.takeOverFromOtherComputer()) {
        loaded = m_siteFile.load(m_services.clock.now());
    }
    m_sites.setItems(std::move(loaded.items));
    if (!m_siteFile.inUseElsewhere()) {
        startKeepingPages(loaded.message.isEmpty());
    }
    if (!loaded.message.isEmpty()) {
        showUserMessage(m_services.messages, loaded.message);
    }
    readChannelSecrets();
}

// What its pages were compared with, and when read, is kept by the run that keeps the list.
void Watcher::startKeepingPages(bool listReadWhole) {
    m_services.pageMemory.start(m_sites, alertOptions().keepWatching, listReadWhole);
    m_services.readTimes.start(m_sites);
}

bool Watcher::askToTakeOverList() {
    return m_services.messages.askYesNo(
        QStringLiteral("The site list %1 is marked in use by an Orvedale on another computer "
                       "(%2; the mark is the file %3). If no Orvedale runs there with this list "
                       "any more (the list was moved here, or the computer renamed), this one "
                       "can take the list over. Take it over?")
            .arg(QDir::toNativeSeparators(m_siteFile.path()), m_siteFile.heldBy(),
                 QDir::toNativeSeparators(m_siteFile.lockPath())),
        QString());
}

void Watcher::save() {
    std::optional<QString> failure = m_siteFile.save(m_sites.items());
    if (failure && !m_siteFile.otherComputer().isEmpty() && askToTakeOverList() &&
        m_siteFile.takeOverFromOtherComputer()) {
        failure = m_siteFile.save(m_sites.items());
    }
    if (failure) {
        showUserMessage(m_services.messages, *failure);
        return;
    }
    const QString notice = m_siteFile.takeNotice();
    if (!notice.isEmpty()) {
        startKeepingPages(false);
        showUserMessage(m_services.messages, notice);
    }
}

// Only the run that holds the list watches its pages, so that no change alerts twice. One that
// finds the list let go takes it over: a list not changed here is read again as the other left
// it; one changed here is saved, the other's file kept aside.
bool Watcher::holdSiteList() {
    if (!m_siteFile.holdList()) {
        return false;
    }
    if (m_siteFile.takenOver()) {
        if (m_siteFile.unchangedHere(m_sites.items())) {
            load();
            setStatus(QStringLiteral("This Orvedale now keeps the site list, which the other "
                                     "Orvedale held before."));
        } else {
            save();
        }
    }
    return true;
}

QString Watcher::notWatchingReason() const {
    return QStringLiteral("This Orvedale does not watch the pages while another Orvedale (%1) "
                          "holds the site list %2, so that no change alerts twice. %3")
        .arg(m_siteFile.heldBy(), QDir::toNativeSeparators(m_siteFile.path()),
             m_siteFile.whatToDo());
}

void Watcher::removePage(int position) {
    m_sites.removeAt(position);
    save();
}

void Watcher::editPage(int key, const SiteOptions& edited) {
    // Monitoring goes on while the dialog is up: the entry is found again by its key.
    const int position = m_sites.positionOf(key);
    // An entry whose line could not be read has no options to compare: what was typed is kept.
    if (position < 0 ||
        (m_sites.at(position).loadError().isEmpty() && m_sites.at(position).options() == edited)) {
        return;
    }
    if (m_sites.replaceOptions(position, edited)) {
        m_services.history.recordOptionsChanged(edited, m_services.clock.now());
    }
    save();
}

void Watcher::pausePage(int position, bool paused) {
    SiteOptions options = m_sites.at(position).options();
    options.schedule.paused = paused;
    m_sites.replaceOptions(position, options);
    save();
}

void Watcher::checkNow(int position) {
    m_cycle->checkNow(m_sites.keyAt(position));
}

void Watcher::addPages(const QVector<SiteItem>& items) {
    for (const SiteItem& item : items) {
        m_sites.append(item);
    }
    save();
}

} // namespace orvedale
