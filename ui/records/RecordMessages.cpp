// Message boxes shared by the records dialog and the record check.
#include "RecordMessages.h"

#include "DialogFrame.h"

#include <QMessageBox>
#include <QWidget>

namespace tumblo {

void ShowWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("警告"), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    FixDialogFrame(box);
    box.exec();
}

bool AskYesNo(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowModality(Qt::ApplicationModal);
    FixDialogFrame(box);
    return box.exec() == QMessageBox::Yes;
}

} // namespace tumblo
