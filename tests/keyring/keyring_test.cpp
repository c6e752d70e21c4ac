// The desktop keyring through the real Secret Service: a remembered secret comes back in a new
// run and is in no file of the home folder; without a keyring nothing is kept anywhere.
#include "gui/keyringsecrets.h"

#include "tests/support/testhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

bool withKeyring() {
    return qEnvironmentVariable("ORVEDALE_TEST_KEYRING") == QLatin1String("with");
}

// Every file under the home folder that holds these bytes.
QStringList filesHolding(const QByteArray& bytes) {
    QStringList found;
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes)) {
            found << file.fileName();
        }
    }
    return found;
}

} // namespace

TEST(Keyring, ARememberedSecretComesBackAndIsInNoFile) {
    if (!withKeyring()) {
        GTEST_SKIP() << "run with a keyring by run-with-keyring.sh";
    }
    const QString secret = s("sm7p-pässword-%1").arg(QCoreApplication::applicationPid());
    {
        KeyringSecrets keyring;
        EXPECT_EQ(keyring.write(s("smtp"), secret), std::nullopt);
    }
    KeyringSecrets again; // as after a restart: nothing held in memory
    const SecretStore::Read read = again.read(s("smtp"));
    EXPECT_EQ(read.failure, std::nullopt);
    EXPECT_EQ(read.value, secret);
    EXPECT_TRUE(filesHolding(secret.toUtf8()).isEmpty())
        << filesHolding(secret.toUtf8()).join(s(", ")).toStdString();

    EXPECT_EQ(again.write(s("smtp"), {}), std::nullopt); // forgotten
    EXPECT_EQ(again.read(s("smtp")).value, QString());
    EXPECT_EQ(again.read(s("never-written")).failure, std::nullopt);
}

TEST(Keyring, WithoutAKeyringNothingIsKeptAnywhere) {
    if (withKeyring()) {
        GTEST_SKIP() << "run without a keyring by run-with-keyring.sh";
    }
    KeyringSecrets keyring;
    const std::optional<QString> failure = keyring.write(s("smtp"), s("n0-keyring-pass"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(s("the desktop keyring cannot be used")))
        << failure->toStdString();
    EXPECT_TRUE(keyring.read(s("smtp")).failure.has_value());
    EXPECT_TRUE(filesHolding("n0-keyring-pass").isEmpty());
}
