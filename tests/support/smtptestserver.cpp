#include "tests/support/smtptestserver.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace orvedale::testing {
namespace {

QString certificateFolder() {
    static QTemporaryDir folder;
    return folder.path();
}

} // namespace

QString SmtpTestServer::certificate() {
    const QString cert = certificateFolder() + QStringLiteral("/cert.pem");
    if (!QFile::exists(cert)) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                       QStringLiteral("-keyout"), certificateFolder() + QStringLiteral("/key.pem"),
                       QStringLiteral("-out"), cert});
        EXPECT_TRUE(openssl.waitForFinished(30000));
    }
    return cert;
}

QString SmtpTestServer::certificateKey() {
    certificate();
    return certificateFolder() + QStringLiteral("/key.pem");
}

SmtpTestServer::SmtpTestServer(Security security, const QStringList& rejected) {
    QStringList arguments = {QStringLiteral(SMTP_SERVER_SCRIPT), QStringLiteral("--folder"),
                             m_folder.path()};
    switch (security) {
    case Security::StartTls:
    case Security::ImplicitTls:
        arguments << QStringLiteral("--cert") << certificate() << QStringLiteral("--key")
                  << certificateFolder() + QStringLiteral("/key.pem");
        if (security == Security::ImplicitTls) {
            arguments << QStringLiteral("--implicit-tls");
        }
        break;
    case Security::Silent:
        arguments << QStringLiteral("--silent");
        break;
    case Security::None:
        break;
    }
    for (const QString& address : rejected) {
        arguments << QStringLiteral("--reject") << address;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    EXPECT_TRUE(m_process.waitForStarted());
    while (m_process.waitForReadyRead(15000)) {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            m_port = quint16(line.mid(5).toUInt());
            break;
        }
    }
    EXPECT_NE(m_port, 0) << "the SMTP server did not start";
}

SmtpTestServer::~SmtpTestServer() {
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QList<QByteArray> SmtpTestServer::mails() const {
    QList<QByteArray> result;
    const QDir folder(m_folder.path());
    for (const QString& name :
         folder.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            result << file.readAll();
        }
    }
    return result;
}

} // namespace orvedale::testing
