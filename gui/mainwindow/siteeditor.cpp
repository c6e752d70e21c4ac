/*
 * Edits the options of one watched page and hands them over as a SiteOptions value. Data goes in
 * through showEntry(), field by field, and comes out through options(), which reads the controls
 * at the time of the call. Two pairs of radio buttons choose the scan mode and whether finding or
 * missing the text counts; their handlers store both halves of a pair together, while the other
 * controls are stored as they change. The address box is handed in by the caller, yet its text is
 * read, set and stored here.
 */
#include "gui/mainwindow/siteeditor.h"

#include "gui/controls/settingbindings.h"
#include "gui/controls/twipslayout.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

namespace orvedale {

SiteEditor::SiteEditor(QLineEdit* urlBox, SettingsStore& settings, QWidget* parent)
    : QGroupBox(utf8("Monitoring Options"), parent), m_urlBox(urlBox) {
    placeFrame(this, "FrameMonitor", 120, 1080, 3615, 2775);
    m_anyChangeButton =
        control<QRadioButton>(this, "Option3", utf8("Notify of any change"), 120, 240, 3375, 255);
    m_anyChangeButton->setChecked(true);
    m_specificTextButton = control<QRadioButton>(this, "Option4", utf8("Notify of specific text"),
                                                 120, 510, 3375, 255);
    m_scanTextBox = labelledBox(this, "Text1", utf8("Enter Text to scan for"),
                                {360, 795, 3135, 255}, {360, 1050, 3135, 285});
    // Qt makes radio buttons exclusive among the children of one parent. The found pair gets a
    // frame of its own so that choosing between them does not clear the scan mode. Its buttons are
    // placed relative to that frame, so the second sits at 1380 + 270 = 1650 in the group box.
    auto* foundChoice = place(new QFrame(this), "Frame4", 360, 1380, 3135, 540);
    m_notifyIfFoundButton = control<QRadioButton>(foundChoice, "Option5",
                                                  utf8("Notify if Text is Found"), 0, 0, 3135, 255);
    m_notifyIfFoundButton->setChecked(true);
    m_notifyIfNotFoundButton = control<QRadioButton>(
        foundChoice, "Option7", utf8("Notify if Text is NOT Found"), 0, 270, 3135, 255);
    m_simpleScanBox =
        control<QCheckBox>(this, "CheckSimpleType", utf8("Simple Scan"), 120, 1980, 1575, 255);
    m_simpleScanBox->setToolTip(utf8("This method does not support frames or logins"));
    m_removeSpaceBox =
        control<QCheckBox>(this, "Check277", utf8("Remove Space"), 1800, 1980, 1695, 255);
    m_removeCarriageReturnsBox = control<QCheckBox>(
        this, "Check5777", utf8("Remove Carriage Returns"), 120, 2295, 3375, 255);
    // The one free strip of the frame, under the last check box: label and box on one line.
    m_selectorBox = labelledBox(this, "TextSelector", utf8("Watch only (CSS selector)"),
                                {120, 2565, 2010, 195}, {2130, 2550, 1365, 210});
    m_selectorBox->setToolTip(utf8("Only the text of the matching elements is watched, e.g. "
                                   "#price; empty: the whole page"));

    // options() and showEntry() go through these two holders for the address and the scan text,
    // whereas shownUrl() and setShownUrl() use the address box directly.
    m_url = std::make_unique<HeldText>(m_urlBox);
    m_scanText = std::make_unique<HeldText>(m_scanTextBox);
    using F = ValueForm;
    using W = StoredWhen;
    // The four radio buttons are marked ByHandler because the handlers connected below store each
    // pair as a whole.
    m_settings = std::make_unique<SettingBindings>(
        settings, std::vector<SettingBinding>{
                      {"Option4", m_specificTextButton, F::Option, W::ByHandler},
                      {"Option3", m_anyChangeButton, F::Option, W::ByHandler},
                      {"Option5", m_notifyIfFoundButton, F::Option, W::ByHandler},
                      {"Option7", m_notifyIfNotFoundButton, F::Option, W::ByHandler},
                      {"Text1", m_scanTextBox, F::Text, W::Changed},
                      {"TextUrls", m_urlBox, F::Text, W::Changed},
                      {"CheckSimpleType", m_simpleScanBox, F::Check, W::Changed},
                      {"Check277", m_removeSpaceBox, F::Check, W::Changed},
                      {"Check5777", m_removeCarriageReturnsBox, F::Check, W::Changed},
                      {"TextSelector", m_selectorBox, F::Text, W::Changed},
                  });
    connectHandlers();
}

SiteEditor::~SiteEditor() = default;

void SiteEditor::connectHandlers() {
    // The raw fetch has no document to select from.
    connect(m_simpleScanBox, &QCheckBox::toggled, m_selectorBox,
            [this](bool simple) { m_selectorBox->setEnabled(!simple); });
    for (QRadioButton* button : {m_anyChangeButton, m_specificTextButton}) {
        // Switching a pair toggles two buttons, one off and one on; reacting only to the one going
        // on does the work once per switch.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                applyScanMode();
            }
        });
    }
    for (QRadioButton* button : {m_notifyIfFoundButton, m_notifyIfNotFoundButton}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                m_settings->store(m_notifyIfFoundButton);
                m_settings->store(m_notifyIfNotFoundButton);
            }
        });
    }
    m_settings->storeOnChange(this);
}

// In any-change mode the scan text and the found pair are greyed out but keep their values, and
// options() still reports them. Both mode buttons are stored together, so the stored pair does not
// keep an old value for one of them.
void SiteEditor::applyScanMode() {
    const bool on = m_specificTextButton->isChecked();
    m_scanTextBox->setEnabled(on);
    m_notifyIfFoundButton->setEnabled(on);
    m_notifyIfNotFoundButton->setEnabled(on);
    m_settings->store(m_anyChangeButton);
    m_settings->store(m_specificTextButton);
}

SiteOptions SiteEditor::options() const {
    SiteOptions options;
    options.url = m_url->text();
    options.simpleScan = m_simpleScanBox->isChecked();
    options.removeSpace = m_removeSpaceBox->isChecked();
    options.removeCarriageReturns = m_removeCarriageReturnsBox->isChecked();
    options.notifyAnyChange = m_anyChangeButton->isChecked();
    options.notifySpecificText = m_specificTextButton->isChecked();
    options.scanText = m_scanText->text();
    options.notifyIfFound = m_notifyIfFoundButton->isChecked();
    options.notifyIfNotFound = m_notifyIfNotFoundButton->isChecked();
    // The selector is returned as typed, even while Simple Scan has its box disabled.
    options.selector = m_selectorBox->text();
    return options;
}

// A field the entry lacks leaves its control as it was, so values shown before can remain. An
// entry with only an address and simpleScan true changes the address and ticks Simple Scan, whose
// handler greys the selector box; the scan mode and text stay.
void SiteEditor::showEntry(const LoadedSiteEntry& entry) {
    if (entry.url) {
        m_url->set(*entry.url);
    }
    if (entry.simpleScan) {
        m_simpleScanBox->setChecked(*entry.simpleScan);
    }
    if (entry.removeSpace) {
        m_removeSpaceBox->setChecked(*entry.removeSpace);
    }
    if (entry.removeCarriageReturns) {
        m_removeCarriageReturnsBox->setChecked(*entry.removeCarriageReturns);
    }
    if (entry.notifyAnyChange) {
        setOptionValue(m_anyChangeButton, *entry.notifyAnyChange);
    }
    if (entry.notifySpecificText) {
        setOptionValue(m_specificTextButton, *entry.notifySpecificText);
    }
    if (entry.scanText) {
        m_scanText->set(*entry.scanText);
    }
    if (entry.notifyIfFound) {
        setOptionValue(m_notifyIfFoundButton, *entry.notifyIfFound);
    }
    if (entry.notifyIfNotFound) {
        setOptionValue(m_notifyIfNotFoundButton, *entry.notifyIfNotFound);
    }
    if (entry.selector) {
        m_selectorBox->setText(*entry.selector);
    }
}

QString SiteEditor::shownUrl() const {
    return m_urlBox->text();
}

void SiteEditor::setShownUrl(const QString& url) {
    m_urlBox->setText(url);
}

} // namespace orvedale
