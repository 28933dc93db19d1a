// SPDX-License-Identifier: GPL-3.0-or-later
// Click and change handlers over Qt's change signals, which fire for the program's changes too.
#include "ProgramClick.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollBar>

namespace tumblo {
namespace {

// Qt's scroll bar inverts its controls for the wheel's sake, which also makes Right and Down
// move a horizontal bar backwards; the keys are mapped here the way a scroll bar control moves.
class StepKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *bar = static_cast<QScrollBar *>(watched);
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        case Qt::Key_Home:
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            return true;
        case Qt::Key_End:
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            return true;
        default:
            return false;
        }
    }
};

} // namespace

QMetaObject::Connection OnCheckBoxClick(QCheckBox *box, QObject *context, ClickHandler handler)
{
    // toggled, unlike clicked, also fires for setChecked, and only when the tick really changes.
    return QObject::connect(box, &QAbstractButton::toggled, context,
                            [handler = std::move(handler)](bool) { handler(); });
}

QMetaObject::Connection OnRadioButtonClick(QRadioButton *button, QObject *context, ClickHandler handler)
{
    // In an exclusive group the old button's toggled(false) comes first; only selection counts.
    return QObject::connect(button, &QAbstractButton::toggled, context,
                            [handler = std::move(handler)](bool selected) {
                                if (selected)
                                    handler();
                            });
}

QMetaObject::Connection OnScrollBarChange(QScrollBar *bar, QObject *context, ClickHandler handler)
{
    return QObject::connect(bar, &QAbstractSlider::valueChanged, context,
                            [handler = std::move(handler)](int) { handler(); });
}

void SetUpStepScrollBar(QScrollBar *bar, int minimum, int maximum, int position)
{
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setTracking(true);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->installEventFilter(new StepKeys(bar));
    bar->setValue(position);
}

} // namespace tumblo
