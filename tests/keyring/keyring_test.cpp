// The desktop keyring through the real Secret Service: a remembered secret comes back in a new
// run and is in no file of the home folder; without a keyring nothing is kept anywhere.
#include "gui/desktop/keyringsecrets.h"
#include "gui/dialogs/channelsdialog.h"

#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

bool withKeyring() {
    return qEnvironmentVariable("ORVEDALE_TEST_KEYRING") == QLatin1String("with");
}

// Every file under the home folder (and `also`) that holds these bytes.
QStringList filesHolding(const QByteArray& bytes, const QString& also = {}) {
    QStringList found;
    for (const QString& folder : {QDir::homePath(), also}) {
        if (folder.isEmpty()) {
            continue;
        }
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes)) {
                found << file.fileName();
            }
        }
    }
    return found;
}

// The window, with the desktop's keyring: the SMTP password ticked to be remembered.
class KeyringWindow : public WindowTest {
protected:
    KeyringWindow() {
        realKeyring = true;
        writeSites({});
    }

    // Ticks "Remember the password in the desktop keyring" in Channels and saves.
    // The keyring is asked while the window is built, in a loop of its own: the tick waits
    // until the window is shown.
    void tickRemember() {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
            auto* dialog = window->findChild<ChannelsDialog*>();
            if (dialog && dialog->isVisible()) {
                poll.stop();
                dialog->findChild<QCheckBox*>(s("CheckRememberPassword"))->setChecked(true);
                dialog->findChild<QPushButton*>(s("CommandSave"))->click();
            }
        });
        poll.start(10);
        control<QPushButton>("CommandChannels")->click();
    }
    QString typedPassword() { return control<QLineEdit>("TextPassword")->text(); }
};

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

TEST_F(KeyringWindow, ARememberedSmtpPasswordSurvivesARestartInNoFile) {
    if (!withKeyring()) {
        GTEST_SKIP() << "run with a keyring by run-with-keyring.sh";
    }
    const QString password = s("sm7p-w1ndow-%1").arg(QCoreApplication::applicationPid());
    startWindow();
    control<QLineEdit>("TextPassword")->setText(password);
    tickRemember();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    window.reset();
    startWindow();
    EXPECT_EQ(typedPassword(), password);
    EXPECT_TRUE(filesHolding(password.toUtf8(), programFolder()).isEmpty())
        << filesHolding(password.toUtf8(), programFolder()).join(s(", ")).toStdString();
}

TEST_F(KeyringWindow, WithoutAKeyringTheTickIsRefused) {
    if (withKeyring()) {
        GTEST_SKIP() << "run without a keyring by run-with-keyring.sh";
    }
    startWindow();
    control<QLineEdit>("TextPassword")->setText(s("n0-keyring-w1ndow"));
    tickRemember();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown.front().text.startsWith(
        s("The password cannot be remembered: the desktop keyring cannot be used")))
        << messages.shown.front().text.toStdString();
    EXPECT_NE(storedSettings().value(s("RememberSmtpPassword")), s("1"));
    window.reset();
    startWindow();
    EXPECT_EQ(typedPassword(), QString());
    EXPECT_TRUE(filesHolding("n0-keyring-w1ndow", programFolder()).isEmpty());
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
