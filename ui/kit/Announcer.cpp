// SPDX-License-Identifier: GPL-3.0-or-later
// The notification child that carries news to a screen reader.
#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tumblo {
namespace {

QAccessibleInterface *notificationFactory(const QString &, QObject *object)
{
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QWidget(parent), m_timer(this)
{
    static const bool installed = (QAccessible::installFactory(notificationFactory), true);
    Q_UNUSED(installed);
    // An interface Qt built while the widget was still a plain one would lack the role.
    if (QAccessibleInterface *built = QAccessible::queryAccessibleInterface(this);
        built && built->role() != QAccessible::Notification)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &Announcer::flush);
}

void Announcer::say(const QString &text)
{
    m_text = text;
    m_pending = true;
    m_timer.start();
}

void Announcer::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_timer.stop();
    // Qt 6.4 sends the object, not the text, with a name change; a screen reader reads the
    // name when the notification shows, so the news goes in first and the widget shows again.
    hide();
    setAccessibleName(m_text);
    show();
}

} // namespace tumblo
