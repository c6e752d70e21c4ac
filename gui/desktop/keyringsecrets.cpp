/*
 * Reads, writes and deletes keyring entries with QtKeychain's asynchronous jobs, made to look
 * synchronous. Each method sets up a job on its stack, and waitFor() runs it in a local event loop
 * until it finishes; the job's error code then decides the result.
 */
#include "gui/desktop/keyringsecrets.h"

#include "common/publisher.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace orvedale {
namespace {

const QString kService = QLatin1String(publisher::kProductName);

void waitFor(QKeychain::Job& job) {
    // The job belongs to the caller's stack, so it must not delete itself when finished.
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // a secret goes to the keyring or nowhere
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input is held back meanwhile, but timers and other events still run, so code can be
    // re-entered during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString reasonOf(const QKeychain::Job& job) {
    return QStringLiteral("the desktop keyring cannot be used (%1)").arg(job.errorString());
}

} // namespace

SecretStore::Read KeyringSecrets::read(const QString& key) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    waitFor(job);
    if (job.error() == QKeychain::NoError) {
        return {job.textData(), std::nullopt};
    }
    // A missing entry is no failure: the caller gets an empty Read without a reason.
    if (job.error() == QKeychain::EntryNotFound) {
        return {};
    }
    return {{}, reasonOf(job)};
}

std::optional<QString> KeyringSecrets::write(const QString& key, const QString& value) {
    // An empty value deletes the entry, and deleting one that does not exist counts as success.
    if (value.isEmpty()) {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(key);
        waitFor(job);
        if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) {
            return std::nullopt;
        }
        return reasonOf(job);
    }
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(value);
    waitFor(job);
    if (job.error() == QKeychain::NoError) {
        return std::nullopt;
    }
    return reasonOf(job);
}

} // namespace orvedale
