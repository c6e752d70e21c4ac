// The e-mail panel and what a mail reads from the window.
#include "gui/mainwindow.h"

#include "gui/settingbindings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvedale {

// The values go in by position, so their order must match the fields of EmailSettings. Most are
// strings, and two of them swapped would still compile. They come from the boxes as they stand,
// stored or not.
EmailSettings MainWindow::emailSettings() const {
    return {smtpServerBox->text(),   authenticateBox->isChecked(),  userNameBox->text(),
            passwordBox->text(),     emailFromBox->text(),          emailToBox->text(),
            emailSubjectBox->text(), emailMessageBox->toPlainText()};
}

void MainWindow::onEmailOkClicked() {
    m_settings->storeAll(StoredWhen::EmailOk);
}

void MainWindow::onTestEmailClicked() {
    // No page changed: "%CHANGES%" stays empty.
    const SiteOptions editor = editorOptions();
    // Uses the address and scan text now in the editor with the current time, so the placeholders
    // can be tried without waiting for a change.
    emailSender().sendEmail({editor.url, editor.scanText, m_services.clock.now(), {}});
    showMessage(
        QStringLiteral("Test Complete! Please check your email to see if you recieved the email"));
}

void MainWindow::onEmailOptionsClicked() {
    // The empty strings in the list become blank lines once joined.
    showMessage(QStringList{
        QStringLiteral("If you want to add the scan text, the page address or the time of the "
                       "change to the email then enter the following text to the  email subject "
                       "email message or message. "),
        QString(), QStringLiteral("%WEBPAGE% = Webpage URL Text where the page was found  "),
        QStringLiteral("%CHANGETIME% = The date and time at which the page change was found "),
        QStringLiteral("%SCANTEXT% = The text that page was being scanned for "),
        QStringLiteral("%CHANGES% = What changed on the page, a line for each change "), QString()}
                    .join(QStringLiteral("\r\n")));
    // The same height as `kBothBandsHeight` in the display code; change the two together.
    setOuterSizeTwips(outerWidthTwips(), 7215);
}

void MainWindow::onPhoneBoxToggled(bool ticked) {
    // The untick at the end of this handler comes back with `ticked` false and stops here.
    if (!ticked) {
        return;
    }
    showMessage(QStringLiteral(
        "To send an notification to a Mobile for or Cell phone. The phone needs to have the "
        "ability to received emails. Most mobile phones will be able to receive emails via "
        "the phone number @ the Mobile Company name. You can contact your mobile phone "
        "company for more information about getting emails on your phone,  For Example "
        "5551234567@messaging.mobile.example\r\n\r\nIf your phone supports email then enter "
        "the email address for your phone in the To Email Address Text Box in the Email "
        "Options"));
    // The box never stays ticked, so each click shows the advice again.
    phoneBox->setChecked(false);
}

} // namespace orvedale
