#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvedale::testing {

// A real SMTP server (Debian's aiosmtpd) on 127.0.0.1, as a child process of the test.
class SmtpTestServer {
public:
    enum class Security { StartTls, None, ImplicitTls, Silent };
    static constexpr char kUser[] = "watcher";
    static constexpr char kPassword[] = "s3cret pass";

    explicit SmtpTestServer(Security security, const QStringList& rejected = {});
    ~SmtpTestServer();

    quint16 port() const { return m_port; }
    // The certificate the server presents, to be trusted by the test alone.
    static QString certificate();
    // Its private key, for other servers of the tests that speak TLS.
    static QString certificateKey();
    // Every mail received so far, each as the server wrote it.
    QList<QByteArray> mails() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace orvedale::testing
