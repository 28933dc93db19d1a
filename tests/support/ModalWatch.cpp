// SPDX-License-Identifier: GPL-3.0-or-later
// The modal watch: a single-shot timer started again before acting, since a timer is not
// delivered inside its own handler's nested loop while a timer started anew is.
#include "ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tumblo::test {

ModalWatch::ModalWatch(Act onOpen, int pollMs, QObject *parent)
    : QObject(parent), m_onOpen(std::move(onOpen))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(pollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatch::poll);
    QTimer::singleShot(0, this, &ModalWatch::poll);
}

void ModalWatch::end()
{
    // Stopped at once, so no timer of the watch outlives what it was for.
    m_ended = true;
    m_timer.stop();
    // An act may run events itself (a wait in a test): deleted while it runs, it would lose its
    // own code.
    if (m_acting == 0)
        deleteLater();
}

void ModalWatch::poll()
{
    if (m_ended)
        return;
    m_timer.start();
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
        ++m_acting;
        m_onOpen(modal);
        --m_acting;
        if (m_ended) {
            if (m_acting == 0)
                deleteLater();
            return;
        }
        if (!modal || !modal->isVisible())
            return;
    }
    if (m_onPoll)
        m_onPoll(modal);
}

void AnswerModals(QObject *context, int count, std::function<void(QWidget *)> act, int attempts)
{
    if (count <= 0 || attempts <= 0)
        return;
    AnswerModalsUpTo(context, count, std::move(act), attempts, true);
}

void AnswerModalsUpTo(QObject *context, int count, std::function<void(QWidget *)> act,
                      int attempts, bool allExpected)
{
    if (count <= 0 || attempts <= 0)
        return;
    // Acting on a window closes it; the watch then waits for the next, and ends after the last.
    auto left = std::make_shared<int>(count);
    auto self = std::make_shared<QPointer<ModalWatch>>();
    auto *watch = new ModalWatch(
        [act = std::move(act), left, self](QWidget *modal) {
            // Ended before the last act, which may look at what runs while its window is open.
            if (--*left == 0 && *self)
                (*self)->end();
            act(modal);
        },
        5, context);
    *self = watch;
    watch->endAfterIdlePolls(attempts);
    // Ended by waiting in vain, or by its context: a window that never came is a failure, or the
    // test would check nothing that was to happen there.
    if (allExpected)
        QObject::connect(watch, &QObject::destroyed, [left, count] {
            if (*left > 0)
                ADD_FAILURE() << count - *left << " of " << count
                              << " expected modal windows opened";
        });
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
