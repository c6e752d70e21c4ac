#include "core/monitor/monitorcycle.h"

#include "common/publisher.h"
#include "core/changes/pagechange.h"
#include "core/datetimetext.h"
#include "core/monitor/filecheck.h"
#include "core/monitor/pauseseconds.h"
#include "core/monitor/waittime.h"
#include "core/schedule/due.h"
#include "core/valueforms.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace orvedale {
namespace {

// A server that says "not modified" wrongly hides a change for a day at most.
constexpr qint64 kLongestWithoutFullRead = 24 * 60 * 60;

const QString kDefaultStartWait = QStringLiteral("420");
const QString kDefaultTickWait = QStringLiteral("450");

// Statement numbers of the tick, as its error message reports them.
enum Statement : int {
    kDisableTimer = 10,
    kTrimWait = 20,
    kCheckNumeric = 30,
    kCheckPositive = 40,
    kCount = 50,
    kConvertWait = 60,
    kCompareWait = 70,
    kResetBeforePass = 80,
    kNextPosition = 90,
    kCheckTicked = 100,
    kLoadEntry = 110,
    kCheckStillOn = 120,
    kWriteStatus = 130,
    kFetch = 140,
    kNormalise = 150,
    kRefreshTray = 160,
    kTest = 170,
    kResetAfterEntry = 180,
    kPause = 190,
    kReenable = 200,
};

} // namespace

MonitorCycle::MonitorCycle(MonitorHost& host, Clock& clock, MessageBoxes& messages,
                           SiteListModel& pages, SiteCheckServices services)
    : m_host(host), m_clock(clock), m_messages(messages), m_pages(pages), m_services(services),
      m_timer(clock.createTimer()) {
    QObject::connect(m_timer.get(), &IntervalTimer::timeout,
                     [this] { tick(std::exchange(m_secondsThisWake, 1)); });
}

void MonitorCycle::start(bool unattended) {
    if (!parseWaitNumber(m_host.waitText())) {
        showMessage(QStringLiteral("The number of seconds to wait must be a numeric value"));
        m_host.setWaitText(kDefaultStartWait);
    }
    const std::optional<double> wait = parseWaitNumber(m_host.waitText());
    if (wait && *wait < 30) {
        // The user answered it when setting the wait; a start with the session has nobody to
        // ask, and nothing would be checked until someone came.
        if (unattended) {
            m_host.notify(QStringLiteral("Checking every %1 seconds, as the wait is set: more "
                                         "often than every 30 seconds.")
                              .arg(trimBlanks(m_host.waitText())));
        } else if (!m_messages.askYesNo(
                       QStringLiteral("You should not check a site more often then every 30 "
                                      "Seconds, Are you sure you want to check a site this "
                                      "often?"),
                       QString::fromLatin1(publisher::kWebDomain))) {
            m_host.selectOff();
            return;
        }
    }
    if (m_pages.count() == 0) {
        showMessage(QStringLiteral("You must add atleast one site to monitor"));
        m_host.selectOff();
        return;
    }
    const AlertOptions alerts = m_host.alertOptions();
    if (alerts.playSound && !canReadFile(alerts.soundFilePath)) {
        showMessage(QStringLiteral("There seems to be a problem with the wav file ") +
                    alerts.soundFilePath);
    }
    tick();
    reenableTimer();
}

void MonitorCycle::stop() {
    m_timer->setEnabled(false);
}

void MonitorCycle::tick(qint64 seconds) {
    int statement = kDisableTimer;
    m_timer->setEnabled(false);
    // A tick inside a running pass (On selected during one of its waits) must not start a
    // second pass; the running pass re-enables the clock when it ends.
    if (m_passRunning) {
        return;
    }
    try {
        statement = kTrimWait;
        const QString waitText = trimBlanks(m_host.waitText());
        m_host.setWaitText(waitText);

        statement = kCheckNumeric;
        const std::optional<double> wait = parseWaitNumber(waitText);
        if (!wait) {
            showMessage(QStringLiteral(" Mintues to wait should be a numeric value "));
            m_host.setWaitText(kDefaultTickWait);
            reenableTimer();
            return;
        }

        statement = kCheckPositive;
        if (*wait < 1) {
            showMessage(
                QStringLiteral(" You should have a number larger then 0 for the minutes to wait "));
            m_host.setWaitText(kDefaultTickWait);
            reenableTimer();
            return;
        }

        statement = kCount;
        m_tickCounter += seconds;

        statement = kConvertWait;
        const qint64 waitSeconds = roundWaitSeconds(*wait);

        statement = kCompareWait;
        if (m_tickCounter < waitSeconds) {
            reenableTimer();
            return;
        }

        // Keeping watching, a pass waits for the network rather than find no page readable.
        if (m_host.alertOptions().keepWatching && m_host.isNetworkDown()) {
            m_host.setStatus(QStringLiteral("Waiting for the network"));
            reenableTimer();
            return;
        }

        statement = kResetBeforePass;
        m_tickCounter = 0;

        runPass(statement);

        statement = kReenable;
        reenableTimer();
    } catch (const RuntimeError& error) {
        showMessage(error.description() + QStringLiteral("\r\n") + QString::number(statement));
    } catch (const std::exception& error) {
        showMessage(QString::fromLocal8Bit(error.what()) + QStringLiteral("\r\n") +
                    QString::number(statement));
    }
}

void MonitorCycle::runPass(int& statement) {
    // tick() starts no pass while one runs, so this always restores false.
    const QScopedValueRollback running(m_passRunning, true);
    readDuePages(statement);
    checkNowQueued();
}

void MonitorCycle::readDuePages(int& statement) {
    for (int position = 0;; ++position) {
        statement = kNextPosition;
        if (position >= m_pages.count()) {
            return;
        }
        statement = kCheckTicked;
        const WatchedPage& page = m_pages.at(position);
        if (!page.isTicked()) {
            statement = kPause;
            pauseSeconds(m_clock, 1);
            continue;
        }
        // A page on its own interval, paused or outside its hours waits; a pass with no page
        // due reads none.
        if (!isDue(page.lastReadStart, page.options().schedule, m_clock.now())) {
            continue;
        }
        if (!checkPage(position, statement, false)) {
            return;
        }
        statement = kResetAfterEntry;
        m_tickCounter = 0;
        statement = kPause;
        pauseSeconds(m_clock, 1);
    }
}

void MonitorCycle::checkNow(int key) {
    // The browser reads one page at a time: a pass under way reads it at its end.
    if (m_passRunning) {
        if (!m_checkNowKeys.contains(key)) {
            m_checkNowKeys.append(key);
        }
        return;
    }
    const QScopedValueRollback running(m_passRunning, true);
    m_checkNowKeys = {key};
    checkNowQueued();
}

void MonitorCycle::checkNowQueued() {
    while (!m_checkNowKeys.isEmpty()) {
        const int position = m_pages.positionOf(m_checkNowKeys.takeFirst());
        if (position < 0) {
            continue;
        }
        int statement = kLoadEntry;
        try {
            checkPage(position, statement, true);
        } catch (const RuntimeError& error) {
            showMessage(error.description() + QStringLiteral("\r\n") + QString::number(statement));
        }
    }
}

// False when the pass ends here.
bool MonitorCycle::checkPage(int position, int& statement, bool checkingNow) {
    statement = kLoadEntry;
    // What the page is read and tested with, whatever happens to the list meanwhile.
    const Check check{m_pages.keyAt(position), m_pages.at(position).options(),
                      m_host.alertOptions().keepWatching};
    const QString loadError = m_pages.at(position).loadError();
    m_host.showChecking(m_pages.at(position));
    if (!loadError.isEmpty()) {
        throw RuntimeError(loadError);
    }

    statement = kCheckStillOn;
    if (!checkingNow && !m_host.isMonitoringOn()) {
        m_timer->setEnabled(false);
        return false;
    }

    m_pages.noteReadBegun(check.entry, m_clock.now());

    statement = kWriteStatus;
    m_host.setStatus(QStringLiteral(" Last Checked at \r\n  ") + dateTimeText(m_clock.now()));

    statement = kFetch;
    QString failure;
    std::optional<FetchResult> page = fetch(check, failure);
    if (page && page->endTick) {
        // Unattended, such a page must not hold up the pages after it behind a box.
        if (!check.keepWatching) {
            showMessage(page->message);
            return false;
        }
        failure = page->message;
        page.reset();
    }
    if (page && page->notModified) {
        m_host.setStatus(QStringLiteral(" Last Checked at \r\n  ") + dateTimeText(m_clock.now()) +
                         QStringLiteral(", not modified"));
        m_host.refreshTray();
        if (m_pages.page(check.entry)) {
            noteReadable(check);
        }
        return true;
    }

    statement = kNormalise;
    const QString text =
        page ? m_services.changeTest.normalise(page->text, check.options) : QString();

    statement = kRefreshTray;
    m_host.refreshTray();

    statement = kTest;
    // An entry removed while its page was read is not tested, nor one given options that read
    // its page into another text: that text would become its baseline.
    const WatchedPage* tested = m_pages.page(check.entry);
    if (!tested || !shapeTextAlike(tested->options(), check.options)) {
        return true;
    }
    if (page && text.isEmpty() && !check.options.rules.removeElements.isEmpty()) {
        failure = QStringLiteral("nothing is left of the page once its elements are removed");
    }
    bool goOn = true;
    if (failure.isEmpty() && !text.isEmpty()) {
        goOn = test(check, text, failure);
    } else if (failure.isEmpty()) {
        noteReadable(check);
    }
    if (!failure.isEmpty()) {
        noteUnreadable(check, failure);
    }
    return goOn;
}

// False when the pass ends here; `failure` says why a page whose rules find nothing to judge
// counts as unread.
bool MonitorCycle::test(const Check& check, const QString& text, QString& failure) {
    TestStep step = m_services.changeTest.test(text, check.entry, *m_pages.page(check.entry),
                                               check.keepWatching);
    if (step.outcome == TestOutcome::Failed ||
        (step.outcome == TestOutcome::EndTick && check.keepWatching)) {
        failure = step.message;
        return true;
    }
    noteReadable(check);
    m_pages.remember(check.entry, std::move(step.memory));
    switch (step.outcome) {
    case TestOutcome::EndTick:
        showMessage(step.message);
        return false;
    case TestOutcome::Quiet:
        recordNotAlerted(check.options, *step.hit, step.message);
        return true;
    case TestOutcome::Hit: {
        const QDateTime at = m_clock.now();
        m_pages.update(check.entry, [&at](WatchedPage& hit) { hit.lastHit = at; });
        m_services.alerts.raiseAlert({check.options, at, std::move(step.hit)});
        return true;
    }
    case TestOutcome::NoHit:
    case TestOutcome::Failed:
        break;
    }
    return true;
}

// The page of an entry. Keeping watching, a page that cannot be read is no error: `failure`
// says why, and the pass goes on.
std::optional<FetchResult> MonitorCycle::fetch(const Check& check, QString& failure) {
    const SiteOptions& options = check.options;
    // What the server said at the latest full read is asked about once; a failed read forgets
    // it, and a day after that read the page is read in full again whatever the server says.
    std::optional<LatestFullRead> latest;
    m_pages.update(check.entry, [&latest](WatchedPage& page) { latest.swap(page.latestFullRead); });
    const bool ask = options.simpleScan && options.conditional && latest &&
                     latest->at.secsTo(m_clock.now()) < kLongestWithoutFullRead;
    const PageValidators sent = ask ? latest->validators : PageValidators();
    std::optional<FetchResult> page;
    if (!check.keepWatching) {
        page = m_services.fetcher.fetch(options, sent);
    } else {
        try {
            page = m_services.fetcher.fetch(options, sent);
        } catch (const RuntimeError& error) {
            failure = error.description();
            return std::nullopt;
        }
    }
    if (options.simpleScan && options.conditional && !page->endTick &&
        !page->validators.isEmpty()) {
        const LatestFullRead kept{page->validators,
                                  page->notModified && latest ? latest->at : m_clock.now()};
        m_pages.update(check.entry, [&kept, &options](WatchedPage& read) {
            // Not for an entry whose options changed while its page was read.
            if (read.options() == options) {
                read.latestFullRead = kept;
            }
        });
    }
    return page;
}

void MonitorCycle::noteReadable(const Check& check) {
    const WatchedPage* read = m_pages.page(check.entry);
    if (!read || !read->unreadable) {
        return;
    }
    bool told = false;
    m_pages.update(check.entry, [&told](WatchedPage& again) { told = noteGoodRead(again); });
    if (told) {
        m_services.history.recordRecovery(check.options, m_clock.now());
        m_services.alerts.tellReadableAgain(check.options);
    }
}

// Keeping watching, the entry is marked and the user told after some passes; otherwise a page
// that cannot be read stops monitoring, as a failed fetch does.
void MonitorCycle::noteUnreadable(const Check& check, const QString& reason) {
    if (!check.keepWatching) {
        throw RuntimeError(reason);
    }
    if (!m_pages.hasKey(check.entry)) {
        return; // removed while its page was read
    }
    bool tell = false;
    Unreadable spell;
    m_pages.update(check.entry, [&](WatchedPage& failed) {
        tell = noteFailedRead(failed, reason, m_clock.now());
        spell = *failed.unreadable;
    });
    if (tell) {
        // Recorded before the user is told, as a change is.
        m_services.history.recordFailure({spell.since, check.options, spell.reason});
        m_services.alerts.tellUnreadable(check.options, spell);
    }
}

void MonitorCycle::recordNotAlerted(const SiteOptions& options, const HitTexts& texts,
                                    const QString& reason) {
    // The whole change, ignored lines included: they are what the user may want to see here.
    SiteOptions whole = options;
    whole.rules.ignoreLines.clear();
    const PageChange change = describeHit(texts, whole);
    const QString summary = changeSummary(change);
    const ChangedWords words = changedWords(change);
    m_services.history.record({m_clock.now(), options, texts.original, texts.changed,
                               QStringLiteral("Not alerted, %1").arg(reason) +
                                   (summary.isEmpty() ? QString() : QStringLiteral(": ") + summary),
                               words.added, words.removed, reason});
}

void MonitorCycle::reenableTimer() {
    if (!m_host.isMonitoringOn() || m_timer->isEnabled()) {
        return;
    }
    m_secondsThisWake = secondsToNextWake();
    m_timer->setInterval(int(m_secondsThisWake * 1000));
    m_armedAt = m_clock.now();
    m_timer->setEnabled(true);
}

qint64 MonitorCycle::secondsToNextWake() const {
    if (m_watched) {
        return 1;
    }
    const std::optional<double> wait = parseWaitNumber(trimBlanks(m_host.waitText()));
    if (!wait || *wait < 1) {
        return 1; // the next tick has something to say
    }
    return std::max<qint64>(roundWaitSeconds(*wait) - m_tickCounter, 1);
}

void MonitorCycle::setWatched(bool watched) {
    m_watched = watched;
    // Hidden, the wake after the next tick is the long one. Shown in the middle of a long wait,
    // the seconds gone count, and the clock ticks on in step with the wait's start.
    if (!watched || !m_timer->isEnabled() || m_secondsThisWake == 1) {
        return;
    }
    const qint64 gone = std::max<qint64>(m_armedAt.msecsTo(m_clock.now()), 0);
    const qint64 wholeSeconds = std::min(gone / 1000, m_secondsThisWake - 1);
    m_tickCounter += wholeSeconds;
    m_timer->setEnabled(false);
    m_secondsThisWake = 1;
    m_timer->setInterval(int(std::max<qint64>((wholeSeconds + 1) * 1000 - gone, 0)));
    m_armedAt = m_clock.now();
    m_timer->setEnabled(true);
}

void MonitorCycle::showMessage(const QString& text) {
    showUserMessage(m_messages, text);
}

} // namespace orvedale
