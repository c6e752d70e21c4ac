/*
 * Checks that a change to a control in the window reaches the stored settings at once, with no
 * save step in between. The tests start the window through the shared fixture, look controls up by
 * object name, change them from code or by key presses, and read the settings back with
 * storedSettings(). One test walks a table of changes, one looks at the state between key presses,
 * and one covers fields whose edits must leave the store as it was.
 */
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace orvedale;
using namespace orvedale::testing;

using OptionStore = WindowTest;

TEST_F(OptionStore, EveryOptionIsStoredTheMomentItChanges) {
    startWindow();
    struct Case {
        const char* what;
        std::function<void()> change;
        QMap<QString, QString> expected;
    };
    const QString page1 = programFolder() + s("/Page1.txt");
    // The cases share one window and run in this order, so later ones build on earlier ones.
    // "append" is a change because "overwrite" has just cleared OptFile1, and "log 1 off" must
    // replace the /t/1.txt of the case before it with the default path.
    const std::vector<Case> cases = {
        {"url",
         [&] { control<QLineEdit>("TextUrls")->setText(s("http://x.test")); },
         {{s("TextUrls"), s("http://x.test")}}},
        {"wait",
         [&] { control<QLineEdit>("TextWhen")->setText(s(" 60 ")); },
         {{s("TextWhen"), s(" 60 ")}}},
        {"scan text",
         [&] { control<QLineEdit>("Text1")->setText(s("Sold out")); },
         {{s("Text1"), s("Sold out")}}},
        {"sound",
         [&] { control<QLineEdit>("Text2")->setText(s("/a b/c.wav")); },
         {{s("Text2"), s("/a b/c.wav")}}},
        {"file 2",
         [&] { control<QLineEdit>("TextFile2")->setText(s("/t/2.txt")); },
         {{s("TextFile2"), s("/t/2.txt")}}},
        {"simple scan",
         [&] { control<QCheckBox>("CheckSimpleType")->setChecked(true); },
         {{s("CheckSimpleType"), s("1")}}},
        {"remove space",
         [&] { control<QCheckBox>("Check277")->click(); },
         {{s("Check277"), s("1")}}},
        {"remove CR",
         [&] { control<QCheckBox>("Check5777")->setChecked(true); },
         {{s("Check5777"), s("1")}}},
        {"play", [&] { control<QCheckBox>("Check2")->setChecked(false); }, {{s("c2"), s("0")}}},
        {"repeat", [&] { control<QCheckBox>("Check3")->click(); }, {{s("c3"), s("0")}}},
        {"email", [&] { control<QCheckBox>("CheckEmail")->click(); }, {{s("CheckEmail"), s("1")}}},
        {"specific text",
         [&] { control<QRadioButton>("Option4")->click(); },
         {{s("Option3"), s("False")}, {s("Option4"), s("True")}}},
        {"not found",
         [&] { control<QRadioButton>("Option7")->click(); },
         {{s("Option5"), s("False")}, {s("Option7"), s("True")}}},
        {"overwrite",
         [&] { control<QRadioButton>("OptFile2")->click(); },
         {{s("OptFile1"), s("False")}}},
        {"append",
         [&] { control<QRadioButton>("OptFile1")->setChecked(true); },
         {{s("OptFile1"), s("True")}}},
        {"log 1 on",
         [&] { control<QCheckBox>("CheckLog1")->click(); },
         {{s("CheckLog1"), s("1")}, {s("TextFile1"), page1}}},
        {"log 1 path",
         [&] { control<QLineEdit>("TextFile1")->setText(s("/t/1.txt")); },
         {{s("TextFile1"), s("/t/1.txt")}}},
        {"log 1 off",
         [&] { control<QCheckBox>("CheckLog1")->click(); },
         {{s("CheckLog1"), s("0")}, {s("TextFile1"), page1}}},
    };
    for (const Case& c : cases) {
        c.change();
        const QMap<QString, QString> stored = storedSettings();
        // A key missing from the store reads as an empty string, which matches no expected value
        // here, so an option that was not written fails too.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            EXPECT_EQ(stored.value(it.key()), it.value())
                << c.what << " " << it.key().toStdString();
        }
    }
    EXPECT_TRUE(control<QLineEdit>("Text1")->isEnabled());
}

TEST_F(OptionStore, TypingIsStoredKeystrokeByKeystroke) {
    startWindow();
    auto* box = control<QLineEdit>("TextWhen");
    // The selection makes the typed text replace what the box held at start.
    box->selectAll();
    QTest::keyClicks(box, s("90"));
    EXPECT_EQ(storedSettings().value(s("TextWhen")), s("90"));
    QTest::keyClick(box, Qt::Key_Backspace);
    // The half-edited "9" must be in the store as well, without waiting for Enter or a change of
    // focus.
    EXPECT_EQ(storedSettings().value(s("TextWhen")), s("9"));
}

TEST_F(OptionStore, ThePasswordAndTheMailFieldsAreNotStoredByEditing) {
    startWindow();
    const QMap<QString, QString> before = storedSettings();
    control<QLineEdit>("TextPassword")->setText(s("secret"));
    control<QLineEdit>("TextSMTP")->setText(s("mail.test"));
    control<QCheckBox>("CheckAuth")->setChecked(true);
    // Comparing the whole map also catches a value written under an unexpected key.
    EXPECT_EQ(storedSettings(), before);
}
