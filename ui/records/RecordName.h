// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of a record holder's name: only what the record file can hold and read back unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <QValidator>

class QWidget;

namespace tumblo {

// Drops the characters a record line cannot hold: CR, LF and 0x1A (they would end the line or
// the file) and whatever has no GBK form that reads back as the same character.
QString SanitizeRecordName(const QString &text);

// Strips such characters as they are typed or pasted, so what is shown is what gets stored.
class RecordNameValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The input box "恭喜您". Returns the GBK name to store: the proposed bytes unchanged on Cancel
// (or when the default is accepted as it stands), "佚名" for an empty answer.
QByteArray AskRecordName(const QByteArray &proposed, QWidget *parent);

} // namespace tumblo
