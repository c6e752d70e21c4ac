#pragma once

#include "core/settingsstore.h"

#include <QString>

#include <initializer_list>
#include <vector>

class QObject;
class QRadioButton;
class QWidget;

namespace orvedale {

// How a control's value is kept (see core/valueforms.h).
enum class ValueForm {
    Text,   // a line or plain-text box, as typed
    Check,  // a check box: "0" or "1"
    Option, // an option button: "True" or "False"
};

// When a control's value reaches the store.
enum class StoredWhen {
    Changed,   // the moment it changes
    ByHandler, // by the handler of its group (scan mode, found / not found, file mode, logs)
    EmailOk,   // by the e-mail panel's OK
};

struct SettingBinding {
    const char* key; // the stored key, which the settings file keeps for good
    QWidget* control;
    ValueForm form;
    StoredWhen stored;
};

// Selecting runs the button's click; a button can also lose its selection with no other one
// taking it, as assigning False to it does.
void setOptionValue(QRadioButton* button, bool selected);

// Option controls and their keys: the rows of one panel, which restoring at start and storing
// use.
class SettingBindings {
public:
    SettingBindings(SettingsStore& store, std::vector<SettingBinding> table);

    // The control of `key` set to its stored value; false when no row has the key.
    bool restore(const char* key);
    // Writes the values of the controls marked Changed whenever they change.
    void storeOnChange(QObject* context);
    void store(const QWidget* control);
    void storeAll(StoredWhen stored);

private:
    SettingsStore& m_store;
    std::vector<SettingBinding> m_table;
};

// Each key restored by the panel that holds it, in this order, which matters: a restored
// control's handlers run as it is set.
void restoreInOrder(std::initializer_list<SettingBindings*> panels,
                    std::initializer_list<const char*> keys);

} // namespace orvedale
