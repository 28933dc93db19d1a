// The modal watch: single-shot timers, each set before acting, since a timer is not delivered
// again inside its own handler's nested loop while a new one is.
#include "ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace tumblo::test {

ModalWatch::ModalWatch(Act onOpen, int pollMs, QObject *parent)
    : QObject(parent), m_onOpen(std::move(onOpen)), m_pollMs(pollMs)
{
    QTimer::singleShot(0, this, &ModalWatch::poll);
}

void ModalWatch::end()
{
    m_ended = true;
    deleteLater();
}

void ModalWatch::poll()
{
    if (m_ended)
        return;
    QTimer::singleShot(m_pollMs, this, &ModalWatch::poll);
    std::erase_if(m_open, [](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        if (++m_idlePolls == m_idleLimit)
            end();
        return;
    }
    m_idlePolls = 0;
    if (std::find(m_open.begin(), m_open.end(), modal) == m_open.end()) {
        m_open.push_back(modal);
        // Acting may close the window, open a nested one, or end this watch.
        QPointer<ModalWatch> alive = this;
        m_onOpen(modal);
        if (!alive || m_ended || !modal || !modal->isVisible())
            return;
    }
    if (m_onPoll)
        m_onPoll(modal);
}

void AnswerModals(QObject *context, int count, std::function<void(QWidget *)> act, int attempts)
{
    if (count <= 0 || attempts <= 0)
        return;
    // Acting on a window closes it; the watch then waits for the next, and ends after the last.
    auto left = std::make_shared<int>(count);
    auto self = std::make_shared<QPointer<ModalWatch>>();
    auto *watch = new ModalWatch(
        [act = std::move(act), left, self](QWidget *modal) {
            act(modal);
            if (--*left == 0 && *self)
                (*self)->end();
        },
        5, context);
    *self = watch;
    watch->endAfterIdlePolls(attempts);
}

void AcceptModals(QObject *context, int count)
{
    AnswerModals(context, count, [](QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
        else
            modal->close();
    });
}

} // namespace tumblo::test
