// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's accessible interface: canvas role, and a description read when asked for.
#include "PlayAreaAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace tumblo {
namespace {

QHash<const QObject *, std::function<QString()>> &describers()
{
    static QHash<const QObject *, std::function<QString()>> table;
    return table;
}

class PlayAreaAccessible final : public QAccessibleWidget {
public:
    explicit PlayAreaAccessible(QWidget *canvas) : QAccessibleWidget(canvas, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) {
            const auto found = describers().constFind(object());
            if (found != describers().constEnd())
                return (*found)();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *playAreaFactory(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && describers().contains(object))
        return new PlayAreaAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void ExposePlayArea(QWidget &canvas, std::function<QString()> describe)
{
    static const bool installed = (QAccessible::installFactory(playAreaFactory), true);
    Q_UNUSED(installed);
    describers().insert(&canvas, std::move(describe));
    // With assistive technology on, Qt may have built the canvas a plain interface while it was
    // being constructed; that one goes, so the next query builds the canvas's own.
    if (QAccessibleInterface *built = QAccessible::queryAccessibleInterface(&canvas);
        built && built->role() != QAccessible::Canvas)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    QObject::connect(&canvas, &QObject::destroyed, [object = static_cast<QObject *>(&canvas)] {
        describers().remove(object);
    });
}

} // namespace tumblo
