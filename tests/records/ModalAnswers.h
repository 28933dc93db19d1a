// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal windows a test opens, one after another, noting what each one showed.
#pragma once

#include "ModalWatch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tumblo::test {

class ModalAnswers : public QObject
{
public:
    using Answer = std::function<void(QWidget *)>;

    ModalAnswers();

    // The next modal window that opens gets this answer.
    ModalAnswers &then(Answer answer);

    // One line per modal window seen, e.g. "警告|读写文件失败,请检查磁盘|Information|OK".
    QStringList seen;
    // Windows nobody expected; they were closed so the test cannot hang.
    int unexpected = 0;

private:
    void opened(QWidget *widget);

    QList<Answer> m_answers;
    ModalWatch m_watch;
};

// Ready-made answers.
ModalAnswers::Answer pressButton(int standardButton); // a QMessageBox button
ModalAnswers::Answer typeName(const QString &text);   // input box: replace the text, then OK
ModalAnswers::Answer acceptDefault();                 // input box: OK on the default text
ModalAnswers::Answer cancelInput();                   // input box: Cancel
ModalAnswers::Answer closeRecords();                  // records dialog: OK
ModalAnswers::Answer stopWaiting();                   // the wait for the lock: over, as at its end

} // namespace tumblo::test
