/*
 * Edits the settings of a web hook channel: address, method, headers, secret and body template. A
 * preset is a starting point, not a setting: applyPreset() copies its texts into the boxes, and
 * settings() does not record which one was picked. A change of the address, typed or from a
 * preset, runs showAddressNote(), which shows or hides the line under it. settings() returns the
 * boxes without checking them, and secret() is read separately.
 */
#include "gui/dialogs/webhookform.h"

#include "core/channels/httpdelivery.h"
#include "gui/controls/formrows.h"
#include "gui/dialogs/channelfoot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace orvedale {
namespace {

// One row of kPresets. An empty `headers` is a value too: it clears the header box.
struct Preset {
    const char* name;
    const char* url;
    const char* headers;
    const char* body;
};

// The services' own forms; the user fills in the parts in capitals.
const Preset kPresets[] = {
    {"Discord", "https://discord.com/api/webhooks/ID/TOKEN", "",
     "{\"content\": \"{{url}} changed: {{summary}}\"}"},
    {"Telegram", "https://api.telegram.org/botTOKEN/sendMessage", "",
     "{\"chat_id\": \"CHAT_ID\", \"text\": \"{{url}} changed: {{summary}}\"}"},
    {"Gotify", "https://GOTIFY_SERVER/message", "X-Gotify-Key: APP_TOKEN",
     "{\"title\": \"{{url}}\", \"message\": \"{{summary}}\", \"priority\": 5}"},
};

QPlainTextEdit* textArea(const QString& text, QWidget* parent) {
    auto* area = new QPlainTextEdit(text, parent);
    area->setTabChangesFocus(true);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setFixedHeight(area->fontMetrics().lineSpacing() * 4 + 12);
    return area;
}

} // namespace

WebhookForm::WebhookForm(const WebhookSettings& webhook, const QString& secret, QWidget* parent)
    : QWidget(parent) {
    auto* form = new QFormLayout(this);
    m_onBox = captioned<QCheckBox>("Send alerts to a &web hook", this);
    m_onBox->setObjectName(QStringLiteral("CheckWebhook"));
    form->addRow(m_onBox);
    m_presetBox = labelledRow(form, "P&reset:", new QComboBox(this));
    // No data on this item: applyPreset() knows it by the invalid QVariant and leaves the boxes
    // alone.
    m_presetBox->addItem(utf8("(your own)"));
    // The data is the index into kPresets, one less than the item's own: Discord is item 1 with
    // data 0.
    for (std::size_t preset = 0; preset < std::size(kPresets); ++preset) {
        m_presetBox->addItem(utf8(kPresets[preset].name), int(preset));
    }
    m_urlBox = labelledRow(form, "&Address:", new QLineEdit(webhook.url, this));
    m_addressNote = new QLabel(this);
    m_addressNote->setWordWrap(true);
    form->addRow(m_addressNote);
    m_methodBox = labelledRow(form, "&Method:", new QComboBox(this));
    m_methodBox->addItems({QStringLiteral("POST"), QStringLiteral("PUT")});
    // findText() gives -1 for a method not in the list, and the maximum with 0 then picks POST:
    // "PATCH" gives 0, "PUT" gives 1.
    m_methodBox->setCurrentIndex(std::max(0, m_methodBox->findText(webhook.method)));
    m_headersBox = labelledRow(form, "&Headers:", textArea(webhook.headers, this));
    m_headersBox->setPlaceholderText(utf8("Name: value, one a line"));
    m_secretBox = labelledRow(form, "Secret &value:", new QLineEdit(secret, this));
    m_secretBox->setEchoMode(QLineEdit::Password);
    m_secretBox->setPlaceholderText(utf8("where a header says {{secret}}; kept in the keyring"));
    m_bodyBox = labelledRow(form, "&Body template:", textArea(webhook.body, this));
    m_bodyBox->setPlaceholderText(
        utf8("Empty: Orvedale's JSON. Else sent as written, with {{url}} {{summary}} {{added}} "
             "{{removed}} {{time}} {{event}} filled in"));
    m_onBox->setChecked(webhook.on);
    m_foot = new ChannelFoot(QStringLiteral("Webhook"), webhook.events, this);
    form->addRow(m_foot);
    // activated comes from the user's choice, not from code, and also when the same item is picked
    // again, so building the form cannot overwrite saved texts and a preset can be applied afresh.
    connect(m_presetBox, &QComboBox::activated, this, &WebhookForm::applyPreset);
    connect(m_urlBox, &QLineEdit::textChanged, this, &WebhookForm::showAddressNote);
    showAddressNote();
}

// Overwrites the address, the headers, the body and the method; the secret stays.
void WebhookForm::applyPreset(int item) {
    const QVariant preset = m_presetBox->itemData(item);
    if (!preset.isValid()) {
        return;
    }
    const Preset& chosen = kPresets[preset.toInt()];
    m_urlBox->setText(utf8(chosen.url));
    m_headersBox->setPlainText(utf8(chosen.headers));
    m_bodyBox->setPlainText(utf8(chosen.body));
    m_methodBox->setCurrentText(QStringLiteral("POST"));
}

void WebhookForm::showAddressNote() {
    const QString url = m_urlBox->text().trimmed();
    QString note;
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        const std::optional<QString> problem = addressProblem(url);
        note = problem ? *problem
                       : utf8("Plain http://: sent unencrypted, on this computer or the local "
                              "network only.");
    }
    m_addressNote->setText(note);
    m_addressNote->setVisible(!note.isEmpty());
}

QString WebhookForm::secret() const {
    return m_secretBox->text();
}

// The address loses its outer spaces, while headers and body go out as typed, line breaks
// included.
WebhookSettings WebhookForm::settings() const {
    WebhookSettings webhook;
    webhook.on = m_onBox->isChecked();
    webhook.url = m_urlBox->text().trimmed();
    webhook.method = m_methodBox->currentText();
    webhook.headers = m_headersBox->toPlainText();
    webhook.body = m_bodyBox->toPlainText();
    webhook.events = m_foot->events();
    return webhook;
}

} // namespace orvedale
