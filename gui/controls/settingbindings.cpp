/*
 * Carries values between option controls and a settings store through a table that gives each
 * control its key, form and time of storing. At start restoreInOrder() offers each key to the
 * panels, and restore() sets the control that has it. Writes go through writeValue(), called from
 * change signals, store() or storeAll(). Restoring fires a control's signals too, so once
 * storeOnChange() has run, a restored value that changes a control marked Changed is also written
 * back.
 */
#include "gui/controls/settingbindings.h"

#include "core/valueforms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace orvedale {
namespace {

// A Text row must name a QLineEdit or a QPlainTextEdit: a control that is not the first is taken
// for the second.
QString controlText(const QWidget* control) {
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
        return box->text();
    }
    return qobject_cast<const QPlainTextEdit*>(control)->toPlainText();
}

void setControlText(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(text);
    } else {
        qobject_cast<QPlainTextEdit*>(control)->setPlainText(text);
    }
}

bool isSet(const QWidget* control) {
    return qobject_cast<const QAbstractButton*>(control)->isChecked();
}

QString storedValue(const SettingBinding& binding) {
    switch (binding.form) {
    case ValueForm::Text:
        return controlText(binding.control);
    case ValueForm::Check:
        return checkText(isSet(binding.control));
    case ValueForm::Option:
        return optionText(isSet(binding.control));
    }
    return {};
}

void writeValue(SettingsStore& store, const SettingBinding& binding) {
    store.write(QLatin1String(binding.key), storedValue(binding));
}

} // namespace

void setOptionValue(QRadioButton* button, bool selected) {
    if (selected) {
        button->setChecked(true);
    } else if (button->isChecked()) {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
        // lifted for this one call.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

SettingBindings::SettingBindings(SettingsStore& store, std::vector<SettingBinding> table)
    : m_store(store), m_table(std::move(table)) {}

// The control's present value is the default for the read. The result tells only that a row was
// found: it is true even when the stored value did not convert.
bool SettingBindings::restore(const char* key) {
    const auto binding =
        std::find_if(m_table.cbegin(), m_table.cend(),
                     [key](const SettingBinding& row) { return qstrcmp(row.key, key) == 0; });
    if (binding == m_table.cend()) {
        return false;
    }
    // An absent key, or a value that does not convert, leaves the control as it is.
    const QString value = m_store.read(QLatin1String(key), storedValue(*binding));
    switch (binding->form) {
    case ValueForm::Text:
        setControlText(binding->control, value);
        break;
    case ValueForm::Check:
        // Tests whether the text converted, not whether it means ticked: a parsed false still
        // unticks the box.
        if (const std::optional<bool> ticked = parseCheck(value)) {
            qobject_cast<QCheckBox*>(binding->control)->setChecked(*ticked);
        }
        break;
    case ValueForm::Option:
        if (const std::optional<bool> selected = parseOption(value)) {
            setOptionValue(qobject_cast<QRadioButton*>(binding->control), *selected);
        }
        break;
    }
    return true;
}

void SettingBindings::storeOnChange(QObject* context) {
    for (const SettingBinding& binding : m_table) {
        if (binding.stored != StoredWhen::Changed) {
            continue;
        }
        // The row is copied, but the store is held by reference and must outlive these
        // connections, which end with the control or `context`.
        const auto write = [&store = m_store, binding] { writeValue(store, binding); };
        if (auto* box = qobject_cast<QLineEdit*>(binding.control)) {
            QObject::connect(box, &QLineEdit::textChanged, context, write);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(binding.control)) {
            QObject::connect(text, &QPlainTextEdit::textChanged, context, write);
        } else {
            QObject::connect(qobject_cast<QAbstractButton*>(binding.control),
                             &QAbstractButton::toggled, context, write);
        }
    }
}

// The control must have a row in the table. Its value is written whatever its StoredWhen says.
void SettingBindings::store(const QWidget* control) {
    const auto binding =
        std::find_if(m_table.cbegin(), m_table.cend(),
                     [control](const SettingBinding& row) { return row.control == control; });
    Q_ASSERT(binding != m_table.cend());
    writeValue(m_store, *binding);
}

void SettingBindings::storeAll(StoredWhen stored) {
    for (const SettingBinding& binding : m_table) {
        if (binding.stored == stored) {
            writeValue(m_store, binding);
        }
    }
}

// The search stops at the first panel that has the key, so a key held by two panels is restored in
// the earlier one only.
void restoreInOrder(std::initializer_list<SettingBindings*> panels,
                    std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        [[maybe_unused]] const bool restored =
            std::any_of(panels.begin(), panels.end(),
                        [key](SettingBindings* panel) { return panel->restore(key); });
        Q_ASSERT_X(restored, "restoreInOrder", key);
    }
}

} // namespace orvedale
