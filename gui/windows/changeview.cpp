#include "gui/windows/changeview.h"

#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace orvedale {
namespace {

// A window of megabytes would stall; the mail and the files keep the whole texts.
constexpr qsizetype kShownChars = 200'000;

QString html(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return escaped;
}

QString marker(const char* text) {
    return QStringLiteral("<span style=\"color:#555555; font-size:small\">") + QLatin1String(text) +
           QStringLiteral(" </span>");
}

QString removed(const QString& text) {
    return marker("removed:") +
           QStringLiteral("<span style=\"color:#b00000; text-decoration:line-through\">") +
           html(text) + QStringLiteral("</span>");
}

QString added(const QString& text) {
    return marker("added:") +
           QStringLiteral("<span style=\"color:#006000; text-decoration:underline\">") +
           html(text) + QStringLiteral("</span>");
}

QString paragraph(const QString& body) {
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + body + QStringLiteral("</p>");
}

QString grainNote(DiffGrain grain) {
    switch (grain) {
    case DiffGrain::Lines:
        return QStringLiteral("The texts differ too widely to be compared word by word; whole "
                              "lines are shown.");
    case DiffGrain::Block:
        return QStringLiteral("The texts differ too widely to be compared word by word or line "
                              "by line; the part between what they share at their start and "
                              "their end is shown.");
    case DiffGrain::Words:
        break;
    }
    return {};
}

QString differenceHtml(const TextDiff& diff) {
    QString body;
    const QString note = grainNote(diff.grain);
    if (!note.isEmpty()) {
        body += paragraph(QStringLiteral("<i>") + note.toHtmlEscaped() + QStringLiteral("</i>"));
    }
    qsizetype shown = 0;
    int changesShown = 0;
    for (qsizetype h = 0; h < diff.hunks.size(); ++h) {
        if (shown > kShownChars) {
            body +=
                paragraph(QStringLiteral("… and %1 more changes").arg(diff.changes - changesShown));
            break;
        }
        if (h > 0) {
            body += paragraph(QStringLiteral("…"));
        }
        QString hunk;
        PieceKind previous = PieceKind::Same;
        bool gluedToText = false; // unchanged text ends without a blank: a marker needs one
        for (const DiffPiece& piece : diff.hunks[h].pieces) {
            const QString text =
                piece.text.left(kShownChars) +
                (piece.text.size() > kShownChars ? QStringLiteral(" …") : QString());
            shown += text.size();
            changesShown += piece.kind != PieceKind::Same && previous == PieceKind::Same ? 1 : 0;
            switch (piece.kind) {
            case PieceKind::Same:
                hunk += html(text);
                break;
            case PieceKind::Removed:
                hunk += (gluedToText ? QStringLiteral(" ") : QString()) + removed(text);
                break;
            case PieceKind::Added:
                // Apart from the removed text it replaces, for the eye and the ear.
                hunk += (previous == PieceKind::Removed || gluedToText ? QStringLiteral(" ")
                                                                       : QString()) +
                        added(text);
                break;
            }
            gluedToText =
                piece.kind == PieceKind::Same && !text.isEmpty() && !text.back().isSpace();
            previous = piece.kind;
        }
        body += paragraph(hunk);
    }
    return body;
}

QString changeHtml(const PageChange& change) {
    switch (change.kind) {
    case PageChange::Kind::TextFound:
        return paragraph(html(change.before) + marker("found:") + QStringLiteral("<b>") +
                         html(change.scanText) + QStringLiteral("</b> ") + html(change.after));
    case PageChange::Kind::TextMissing:
        return paragraph(marker("missing:") + html(change.scanText));
    case PageChange::Kind::Difference:
        break;
    }
    return differenceHtml(change.diff);
}

} // namespace

ChangeView::ChangeView(QWidget* parent) : QWidget(parent) {
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("ChangesHeading"));
    m_heading->setWordWrap(true);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("ChangesText"));
    m_text->setAccessibleName(QStringLiteral("What changed"));
    m_text->setOpenLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heading);
    layout->addWidget(m_text, 1);
}

void ChangeView::showChange(const QString& url, const QString& time, const PageChange& change) {
    setHeading(QStringLiteral("%1 at %2: %3").arg(url, time, changeCounts(change)));
    m_text->setHtml(changeHtml(change));
}

void ChangeView::showNote(const QString& heading, const QString& text) {
    setHeading(heading);
    m_text->setHtml(paragraph(html(text)));
}

void ChangeView::setHeading(const QString& text) {
    m_heading->setText(text);
    m_heading->setAccessibleName(text);
}

QString ChangeView::heading() const {
    return m_heading->text();
}

QString ChangeView::plainText() const {
    return m_text->toPlainText();
}

} // namespace orvedale
