#include "core/monitor/simplescanfetcher.h"

#include "core/monitor/sitecheck.h"
#include "core/monitor/textdecoding.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace orvedale {

namespace {

// Qt's reason, with the page named; a reason Qt leaves without its detail (a compressed body
// that cannot be unpacked says only "Decompression failed: ") is said in full.
QString failureText(const QString& url, const QNetworkReply& reply) {
    QString reason = reply.errorString().trimmed();
    if (reason.endsWith(QLatin1Char(':'))) {
        reason.chop(1);
    }
    if (reason.startsWith(QLatin1String("Decompression failed"))) {
        const QByteArray encoding = reply.rawHeader("Content-Encoding");
        reason = QStringLiteral("the server sent a compressed body (Content-Encoding: %1) that is "
                                "broken or not in that form, so it cannot be unpacked")
                     .arg(QString::fromLatin1(encoding.isEmpty() ? "?" : encoding).left(40));
    }
    if (reason.contains(url)) {
        return reason;
    }
    return QStringLiteral("%1 could not be read: %2").arg(url, reason);
}

} // namespace

SimpleScanFetcher::SimpleScanFetcher(TransferLimits limits) : m_limits(limits) {
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QString SimpleScanFetcher::fetch(const QString& url) {
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(m_limits.stallMilliseconds);
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    QString endedBy; // why the fetch broke the transfer off
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, [&] {
            endedBy = QStringLiteral("it took longer than %1 seconds")
                          .arg(m_limits.boundMilliseconds / 1000.0);
            reply->abort();
        });
        bound.start(m_limits.boundMilliseconds);
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
            if (reply->bytesAvailable() > m_limits.bodyCapBytes && endedBy.isEmpty()) {
                endedBy = QStringLiteral("the page is larger than %1 MiB")
                              .arg(m_limits.bodyCapBytes >> 20);
                reply->abort();
            }
        });
        loop.exec();
    }
    if (!endedBy.isEmpty()) {
        throw RuntimeError(QStringLiteral("%1 could not be read: %2").arg(url, endedBy));
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out cancels a request here.
        throw RuntimeError(QStringLiteral("%1: the server sent nothing for %2 seconds")
                               .arg(url)
                               .arg(m_limits.stallMilliseconds / 1000.0));
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw RuntimeError(failureText(url, *reply));
    }
    return decodeResponseBody(reply->rawHeader("Content-Type"), reply->readAll());
}

} // namespace orvedale
