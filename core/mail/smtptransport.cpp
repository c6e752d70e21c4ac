#include "core/mail/smtptransport.h"

#include "core/curlglobal.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace orvedale {
namespace {

struct Upload {
    const QByteArray& bytes;
    qsizetype sent = 0;
};

size_t discardReply(char*, size_t size, size_t count, void*) {
    return size * count;
}

size_t readMessage(char* buffer, size_t size, size_t count, void* userData) {
    auto* upload = static_cast<Upload*>(userData);
    const size_t room = size * count;
    const size_t left = size_t(upload->bytes.size() - upload->sent);
    const size_t chunk = std::min(room, left);
    std::memcpy(buffer, upload->bytes.constData() + upload->sent, chunk);
    upload->sent += qsizetype(chunk);
    return chunk;
}

// Overwrites a secret before its memory is given back.
void wipe(QByteArray& secret) {
    volatile char* bytes = secret.data();
    for (qsizetype i = 0; i < secret.size(); ++i) {
        bytes[i] = 0;
    }
    secret.clear();
}

} // namespace

QString smtpUrl(const QString& server) {
    const QString text = server.trimmed();
    if (text.startsWith(QLatin1String("smtp://"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("smtps://"), Qt::CaseInsensitive)) {
        return text;
    }
    if (text.contains(QLatin1Char(':'))) {
        return QStringLiteral("smtp://") + text;
    }
    return QStringLiteral("smtp://") + text + QStringLiteral(":25");
}

std::optional<SmtpFailure> sendSmtpMail(const SmtpSettings& settings, const QString& from,
                                        const QString& to, const QByteArray& message) {
    if (to.trimmed().isEmpty()) {
        // Without a recipient the transfer would turn into a HELP request; refuse it as the
        // mail component's own check.
        return SmtpFailure{
            CURLE_BAD_FUNCTION_ARGUMENT,
            QStringLiteral("At least one recipient is required, but none were found")};
    }
    initCurlOnce();

    CURL* curl = curl_easy_init();
    if (!curl) {
        return SmtpFailure{CURLE_FAILED_INIT, QStringLiteral("The mail component could not start")};
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = smtpUrl(settings.server).toUtf8();
    const QByteArray mailFrom = "<" + from.trimmed().toUtf8() + ">";
    const QByteArray recipient = "<" + to.trimmed().toUtf8() + ">";
    const QByteArray userName = settings.userName.toUtf8();
    QByteArray password = settings.password.toUtf8();
    const QByteArray caBundle = settings.transport.caBundle.toLocal8Bit();
    curl_slist* recipients = curl_slist_append(nullptr, recipient.constData());
    Upload upload{message};

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(settings.transport.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     settings.authenticate ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.constData());
    }
    if (settings.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, userName.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardReply);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    const CURLcode result = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    wipe(password);

    if (result == CURLE_OK) {
        return std::nullopt;
    }
    QString description = QString::fromUtf8(curl_easy_strerror(result));
    if (errorBuffer[0] != '\0' && description != QString::fromUtf8(errorBuffer)) {
        description += QStringLiteral(": ") + QString::fromUtf8(errorBuffer).trimmed();
    }
    if (reply != 0) {
        description += QStringLiteral(" (the server's last reply: %1)").arg(reply);
    }
    return SmtpFailure{int(result), description};
}

} // namespace orvedale
