// SPDX-License-Identifier: GPL-3.0-or-later
// Name entry for a new record: the input box and the filter on what can be typed into it.
#include "RecordName.h"

#include "Gbk.h"
#include "DialogFrame.h"
#include "ProgramEnding.h"
#include "RecordMessages.h"
#include "RecordParse.h"
#include "ScreenCentre.h"

#include <QInputDialog>
#include <QLineEdit>

namespace tumblo {

namespace {

bool storable(const QString &character)
{
    if (character == u"\r" || character == u"\n" || character == u"\x1a")
        return false;
    bool ok = false;
    const QByteArray bytes = ToGbk(character, &ok);
    // Some characters only have a one-way GBK form that reads back as another character.
    return ok && FromGbk(bytes) == character;
}

} // namespace

QString SanitizeRecordName(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()
                                  && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QString character = text.mid(i, length);
        if (storable(character))
            kept += character;
        i += length;
    }
    return kept;
}

QValidator::State RecordNameValidator::validate(QString &input, int &pos) const
{
    const QString kept = SanitizeRecordName(input);
    if (kept.size() != input.size()) {
        // The cursor stays behind the same kept character.
        pos = int(SanitizeRecordName(input.left(pos)).size());
        input = kept;
    }
    return Acceptable;
}

QByteArray AskRecordName(const QByteArray &proposed, QWidget *parent)
{
    QInputDialog box(parent);
    box.setWindowTitle(QStringLiteral("恭喜您"));
    box.setLabelText(QStringLiteral("您刷新了纪录,请输入您的大名:"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowModality(Qt::ApplicationModal);
    if (QLineEdit *edit = box.findChild<QLineEdit *>()) {
        edit->setMaxLength(255);
        edit->setValidator(new RecordNameValidator(edit));
    }
    const QString shown = FromGbk(proposed);
    box.setTextValue(shown);
    FixDialogFrame(box);
    CentreOnScreen(box);
    // A program told to end stores the record under the name typed so far, as OK would.
    QObject::connect(&ProgramEnding::instance(), &ProgramEnding::ending, &box, &QDialog::accept);
    if (box.exec() != QDialog::Accepted)
        return proposed;
    // Filter again: the validator sees edits, but not every way text can reach the field.
    const QString answer = SanitizeRecordName(box.textValue());
    if (answer.isEmpty())
        return AnonymousName();
    if (answer == shown)
        return proposed; // kept exactly, byte for byte
    return ToGbk(answer);
}

} // namespace tumblo
