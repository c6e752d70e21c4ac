/*
 * Lets the user choose which page texts go to files, where, and whether writing appends or
 * overwrites. The constructor builds the widgets, binds them to the settings store and connects
 * the handlers last, so the defaults set while building trigger no store. From then on changes are
 * stored as they happen. After the settings are restored, settleMode() has to run so that one of
 * the two mode buttons is selected; pageTextFiles() then reports the widgets' state.
 */
#include "gui/mainwindow/filepanel.h"

#include "gui/controls/settingbindings.h"
#include "gui/controls/twipslayout.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

namespace orvedale {

FilePanel::FilePanel(const QString& defaultFolder, SettingsStore& settings, QWidget* parent)
    : QGroupBox(utf8("File Options ( This information is only required if you want to save "
                     "the page changes )"),
                parent) {
    placeFrame(this, "FrameFile", 8760, 4200, 7695, 2415);
    m_appendButton =
        control<QRadioButton>(this, "OptFile1", utf8("Append text to Files"), 480, 360, 1935, 195);
    // Radio buttons with the same parent exclude each other, so selecting either mode clears the
    // other without further code.
    m_appendButton->setChecked(true);
    m_overwriteButton = control<QRadioButton>(this, "OptFile2", utf8("Overwrite text in Files"),
                                              2520, 360, 1935, 195);
    m_saveOriginalBox = control<QCheckBox>(
        this, "CheckLog1", utf8("Save the original page text to a File"), 240, 720, 3015, 195);
    m_originalFileBox = place(new QLineEdit(utf8("Enter File Path and Name"), this), "TextFile1",
                              240, 960, 7215, 285);
    m_originalFileBox->setAccessibleName(utf8("File for the original page text"));
    m_saveChangedBox = control<QCheckBox>(
        this, "CheckLog2", utf8("Save the changed page text to a File"), 240, 1560, 3015, 195);
    m_changedFileBox = place(new QLineEdit(utf8("Enter File Path and Name"), this), "TextFile2",
                             240, 1800, 7215, 285);
    m_changedFileBox->setAccessibleName(utf8("File for the changed page text"));

    using F = ValueForm;
    using W = StoredWhen;
    // The overwrite button has no binding, since its state is the opposite of the append button's.
    // The W::ByHandler entries are stored by the explicit store() calls in connectHandlers().
    m_settings = std::make_unique<SettingBindings>(
        settings, std::vector<SettingBinding>{
                      {"OptFile1", m_appendButton, F::Option, W::ByHandler},
                      {"CheckLog1", m_saveOriginalBox, F::Check, W::ByHandler},
                      {"CheckLog2", m_saveChangedBox, F::Check, W::ByHandler},
                      {"TextFile1", m_originalFileBox, F::Text, W::Changed},
                      {"TextFile2", m_changedFileBox, F::Text, W::Changed},
                  });
    connectHandlers(defaultFolder);
}

FilePanel::~FilePanel() = default;

void FilePanel::connectHandlers(const QString& defaultFolder) {
    m_settings->storeOnChange(this);
    for (QRadioButton* button : {m_appendButton, m_overwriteButton}) {
        // One switch toggles two buttons: choosing overwrite turns append off and overwrite on.
        // Reacting just to the one turned on gives a single store, and it writes the append button
        // because that is the bound one.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                m_settings->store(m_appendButton);
            }
        });
    }
    const struct {
        QCheckBox* box;
        QLineEdit* path;
        const char* fileName;
    } logs[] = {{m_saveOriginalBox, m_originalFileBox, "/Page1.txt"},
                {m_saveChangedBox, m_changedFileBox, "/Page2.txt"}};
    for (const auto& log : logs) {
        // With the folder "C:/Pages" the first box gets "C:\Pages\Page1.txt" on Windows; elsewhere
        // the slashes stay as they are.
        const QString defaultPath =
            QDir::toNativeSeparators(defaultFolder + QLatin1String(log.fileName));
        // log and defaultPath are captured by value, because the array and the loop variable are
        // gone by the time a box is toggled.
        connect(log.box, &QCheckBox::toggled, this, [this, log, defaultPath] {
            m_settings->store(log.box);
            // Runs for clearing as well as ticking, so a path typed by the user is replaced either
            // way.
            log.path->setText(defaultPath);
        });
    }
}

PageTextFiles FilePanel::pageTextFiles() const {
    // Matched by position: each flag comes before its path, and the mode is last, true for append
    // and false for overwrite.
    return {m_saveOriginalBox->isChecked(), m_originalFileBox->text(),
            m_saveChangedBox->isChecked(), m_changedFileBox->text(), m_appendButton->isChecked()};
}

void FilePanel::settleMode() {
    if (!m_appendButton->isChecked()) {
        // The toggle handler runs here too and stores the append button's state, which is off.
        m_overwriteButton->setChecked(true);
    }
}

} // namespace orvedale
