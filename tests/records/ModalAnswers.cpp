// SPDX-License-Identifier: GPL-3.0-or-later
// Modal answering: each window the watch sees open takes the next answer.
#include "ModalAnswers.h"

#include "GlyphButton.h"
#include "TForm3.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tumblo::test {

namespace {

// Gives the line for one window, its parts joined by bars. Tests compare these lines as whole
// strings, so a change of format here has to be matched in their expected texts.
QString describe(QWidget *widget)
{
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        // Indexed by the value of QMessageBox::Icon, so the order must stay that of the enum, from
        // NoIcon at 0 to Question at 4.
        static const char *const icons[] = {"NoIcon", "Information", "Warning", "Critical", "Question"};
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text().remove(u'&');
        // A box without buttons ends in an empty part, as in "…|Information|".
        QString description = QStringList{box->windowTitle(), box->text(),
                                          QString::fromLatin1(icons[box->icon()]), buttons.join(u',')}
                                  .join(u'|');
        // Added only when a default button is set; other boxes keep the shorter line.
        if (box->defaultButton())
            description += QStringLiteral("|default=") + box->defaultButton()->text().remove(u'&');
        return description;
    }
    if (auto *input = qobject_cast<QInputDialog *>(widget)) {
        auto *edit = input->findChild<QLineEdit *>();
        return QStringList{QStringLiteral("input"), input->windowTitle(), input->labelText(),
                           input->textValue(),
                           QStringLiteral("max=%1").arg(edit ? edit->maxLength() : -1)}
            .join(u'|');
    }
    if (auto *form = qobject_cast<TForm3 *>(widget)) {
        return QStringList{QStringLiteral("records"), form->Label2->text(), form->Label3->text(),
                           form->Label5->text(), form->Label6->text()}
            .join(u'|');
    }
    return QStringLiteral("unknown|") + widget->windowTitle();
}

// A dialog is rejected rather than closed, because a message box with no escape button ignores
// close() and would keep its caller waiting.
void closeAny(QWidget *widget)
{
    if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->reject();
    else
        widget->close();
}

// The window an answer was meant for, or null after closing the wrong one, so a test that
// goes astray fails instead of waiting forever.
template <typename Window>
Window *expectWindow(QWidget *widget, const char *what)
{
    auto *window = qobject_cast<Window *>(widget);
    if (!window) {
        ADD_FAILURE() << "expected " << what << ", got " << describe(widget).toStdString();
        closeAny(widget);
    }
    return window;
}

} // namespace

// The watch is the last member, so it starts after the lists it feeds exist and is destroyed
// before them; its callback cannot reach a list already gone.
ModalAnswers::ModalAnswers() : m_watch([this](QWidget *widget) { opened(widget); })
{
}

ModalAnswers &ModalAnswers::then(Answer answer)
{
    m_answers << std::move(answer);
    return *this;
}

void ModalAnswers::opened(QWidget *widget)
{
    // Noted before the answer runs, since the answer may change the text or close the window.
    seen << describe(widget);
    if (m_answers.isEmpty()) {
        ++unexpected;
        closeAny(widget);
        return;
    }
    // Taken off the queue before it is called: an answer may open another window before it
    // returns, and that one must get the next answer.
    const Answer answer = m_answers.takeFirst();
    answer(widget);
}

ModalAnswers::Answer pressButton(int standardButton)
{
    return [standardButton](QWidget *widget) {
        auto *box = expectWindow<QMessageBox>(widget, "a message box");
        if (!box)
            return;
        QAbstractButton *button = box->button(QMessageBox::StandardButton(standardButton));
        // The box is closed here too, or the code that opened it would never return.
        if (!button) {
            ADD_FAILURE() << "no such button";
            closeAny(box);
            return;
        }
        button->click();
    };
}

// The text is captured by copy, because the answer runs only once the window opens, after this
// call has returned.
ModalAnswers::Answer typeName(const QString &text)
{
    return [text](QWidget *widget) {
        auto *input = expectWindow<QInputDialog>(widget, "the input box");
        if (!input)
            return;
        auto *edit = input->findChild<QLineEdit *>();
        // Selecting first makes the insertion replace the proposed name, even by an empty text,
        // and frees the whole length limit: 300 characters put into a field of 255 leave 255.
        edit->selectAll();
        edit->insert(text); // as typing or pasting: the field's filter applies
        input->accept();
    };
}

ModalAnswers::Answer acceptDefault()
{
    return [](QWidget *widget) {
        auto *input = expectWindow<QInputDialog>(widget, "the input box");
        if (!input)
            return;
        input->accept();
    };
}

ModalAnswers::Answer cancelInput()
{
    return [](QWidget *widget) {
        auto *input = expectWindow<QInputDialog>(widget, "the input box");
        if (!input)
            return;
        input->reject();
    };
}

ModalAnswers::Answer closeRecords()
{
    return [](QWidget *widget) {
        auto *form = expectWindow<TForm3>(widget, "the records dialog");
        if (!form)
            return;
        // Clicked like a user would, so the dialog closes through its own button and not by a call
        // from outside.
        form->BitBtn1->click();
    };
}

ModalAnswers::Answer stopWaiting()
{
    return [](QWidget *widget) {
        auto *box = expectWindow<QMessageBox>(widget, "the wait for the lock");
        if (!box)
            return;
        // Only checked, not required: the box is rejected below in either case, so a failure here
        // does not leave the test hanging.
        EXPECT_TRUE(box->buttons().isEmpty()) << "the wait closes by itself";
        box->reject();
    };
}

} // namespace tumblo::test
