// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible tree walk shared by the in-process checks.
#include "AccessTree.h"

#include <QAccessible>
#include <QWidget>

#include <functional>

namespace tumblo::test {
namespace {

// Containers that only hold other controls: a screen reader passes through them unnamed. A
// group or a menu bar is one while it holds controls (a dialog's row of buttons).
bool structural(QAccessibleInterface *node)
{
    switch (node->role()) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Border:
    case QAccessible::Separator:
        return true;
    case QAccessible::Grouping:
    case QAccessible::MenuBar:
        return node->childCount() > 0;
    default:
        return false;
    }
}

void walk(QAccessibleInterface *node, const QString &path,
          const std::function<void(QAccessibleInterface *, const QString &)> &visit)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    visit(node, path);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), path + QLatin1Char('/') + QString::number(i), visit);
}

QString roleName(QAccessible::Role role)
{
    return QString::number(static_cast<int>(role), 16);
}

} // namespace

QStringList UnnamedControls(QWidget *window)
{
    QStringList missing;
    walk(QAccessible::queryAccessibleInterface(window), QStringLiteral("."),
         [&](QAccessibleInterface *node, const QString &path) {
             const QAccessible::Role role = node->role();
             if (role == QAccessible::NoRole)
                 missing << path + QStringLiteral(": no role");
             else if (!structural(node) && node->text(QAccessible::Name).trimmed().isEmpty())
                 missing << QStringLiteral("role 0x%1 %2: no name").arg(roleName(role), path);
         });
    return missing;
}

QStringList AccessTreeLines(QWidget *window)
{
    QStringList lines;
    walk(QAccessible::queryAccessibleInterface(window), QStringLiteral("."),
         [&](QAccessibleInterface *node, const QString &path) {
             lines << QStringLiteral("%1 role 0x%2: %3")
                          .arg(path, roleName(node->role()), node->text(QAccessible::Name));
         });
    return lines;
}

} // namespace tumblo::test
