// SPDX-License-Identifier: GPL-3.0-or-later
// When the cursors of text fields blink: for a while after the player last did something.
#include "CursorBlinkRest.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tumblo {
namespace {

int gRestMs = CursorBlinkRest::kBlinkMs;

} // namespace

int CursorBlinkRest::restMs() { return gRestMs; }

void CursorBlinkRest::setRestMsForTesting(int ms) { gRestMs = ms > 0 ? ms : kBlinkMs; }

CursorBlinkRest::CursorBlinkRest(QObject *parent, int blinkMs) : QObject(parent), m_rest(this)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(blinkMs > 0 ? blinkMs : gRestMs);
    connect(&m_rest, &QTimer::timeout, this, &CursorBlinkRest::rest);
    qApp->installEventFilter(this);
}

CursorBlinkRest::~CursorBlinkRest()
{
    qApp->removeEventFilter(this);
    wake();
}

void CursorBlinkRest::rest()
{
    const int flashMs = QApplication::cursorFlashTime();
    if (flashMs == 0)
        return;
    m_flashMs = flashMs;
    QApplication::setCursorFlashTime(0);
}

void CursorBlinkRest::wake()
{
    if (m_flashMs == 0)
        return;
    QApplication::setCursorFlashTime(m_flashMs);
    m_flashMs = 0;
}

bool CursorBlinkRest::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    // Every event of the application comes here: the type first.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::FocusIn)
        return false;
    wake();
    // Only a text field's cursor blinks; elsewhere there is nothing to stop later.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus->testAttribute(Qt::WA_InputMethodEnabled))
        m_rest.start();
    else
        m_rest.stop();
    return false;
}

} // namespace tumblo
