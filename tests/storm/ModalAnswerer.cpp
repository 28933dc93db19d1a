// SPDX-License-Identifier: GPL-3.0-or-later
// The modal answerer: polls for the open modal window and plays a random user against it.
#include "ModalAnswerer.h"

#include "ModalWatch.h"

#include "GlyphButton.h"
#include "HelpWindow.h"
#include "PieceSetDialog.h"
#include "StartSettingsDialog.h"
#include "StormDice.h"
#include "StormLog.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace tumblo::storm {
namespace {

// Plays a random user against modal windows from a timer, since the code that opened one is still
// waiting for it to close. start() hooks two callbacks into a ModalWatch: opened() enters a new
// window in m_open with a random number of changes to make, and poll() then makes at most one
// change or one closing try per call. The counters in the m_open entry carry the progress from
// poll to poll. Faults go through fail() and do not stop the answering.
constexpr int kPollMs = 5;
// Polls a window may stay open before it counts as stuck; answering takes a handful.
constexpr int kStuckPolls = 600;
// Ways of closing tried before the answerer falls back on reject().
constexpr int kCloseTriesBeforeReject = 8;

QAbstractButton *boxButton(QWidget *modal, QDialogButtonBox::StandardButton which)
{
    const auto boxes = modal->findChildren<QDialogButtonBox *>();
    for (QDialogButtonBox *box : boxes)
        if (QAbstractButton *button = box->button(which))
            return button;
    return nullptr;
}

QAbstractButton *okButton(QWidget *modal)
{
    if (auto *d = qobject_cast<TBtnBottomDlg *>(modal))
        return d->OKBtn;
    if (auto *d = qobject_cast<TForm2 *>(modal))
        return d->BitBtn1;
    if (auto *d = qobject_cast<TForm3 *>(modal))
        return d->BitBtn1;
    if (auto *d = qobject_cast<TForm4 *>(modal))
        return d->BitBtn1;
    if (auto *d = qobject_cast<TAboutBox *>(modal))
        return d->OKButton;
    // The box may hold no standard Ok, so its default button is taken. Where none is set the
    // result is null and close() falls through to its next way.
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return box->defaultButton();
    return boxButton(modal, QDialogButtonBox::Ok);
}

QAbstractButton *cancelButton(QWidget *modal, Dice &dice)
{
    if (auto *d = qobject_cast<TBtnBottomDlg *>(modal))
        return d->CancelBtn;
    if (auto *d = qobject_cast<TForm2 *>(modal))
        return d->BitBtn2;
    // Picks among all the buttons, not just a rejecting one, so that each answer to a question
    // gets its turn.
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        QList<QAbstractButton *> buttons = box->buttons();
        return buttons.isEmpty() ? nullptr : dice.pick(buttons);
    }
    return boxButton(modal, QDialogButtonBox::Cancel);
}

void clickButton(QAbstractButton *button, Dice &dice)
{
    if (dice.chance(0.5))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
}

} // namespace

QString ModalKind(const QWidget *modal)
{
    if (qobject_cast<const TForm3 *>(modal))
        return QStringLiteral("records");
    if (qobject_cast<const QInputDialog *>(modal))
        return QStringLiteral("name input");
    if (qobject_cast<const QMessageBox *>(modal))
        return QStringLiteral("message box");
    if (qobject_cast<const TBtnBottomDlg *>(modal))
        return QStringLiteral("start settings");
    if (qobject_cast<const TForm2 *>(modal))
        return QStringLiteral("piece set");
    if (qobject_cast<const QColorDialog *>(modal))
        return QStringLiteral("colour");
    if (qobject_cast<const TForm4 *>(modal))
        return QStringLiteral("help");
    if (qobject_cast<const TAboutBox *>(modal))
        return QStringLiteral("about");
    return QString::fromLatin1(modal->metaObject()->className());
}

ModalAnswerer::ModalAnswerer(Dice &dice, StormLog &log, std::function<QString()> frozenCheck)
    : m_dice(dice), m_log(log), m_frozenCheck(std::move(frozenCheck))
{
}

// Defined here because the header only forward-declares ModalWatch, and the unique_ptr needs the
// complete type to delete it.
ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::start()
{
    // A second start() keeps the running watch; after stop() a new one is built.
    if (m_watch)
        return;
    m_watch = std::make_unique<test::ModalWatch>([this](QWidget *modal) { opened(modal); }, kPollMs);
    m_watch->setOnPoll([this](QWidget *modal) { poll(modal); });
}

void ModalAnswerer::stop()
{
    m_watch.reset();
}

void ModalAnswerer::fail(const QString &text)
{
    m_log.note(QStringLiteral("FAULT ") + text);
    if (m_fault.isEmpty())
        m_fault = text;
}

void ModalAnswerer::opened(QWidget *modal)
{
    // Entries of closed windows go first: a window hidden and shown again would otherwise have
    // two, and poll() would find the old one with its used-up counters.
    std::erase_if(m_open, [](const Open &o) { return !o.widget || !o.widget->isVisible(); });
    ++m_answered;
    m_log.count("modal " + ModalKind(modal).toStdString());
    m_log.note(QStringLiteral("  modal opens: %1").arg(ModalKind(modal)));
    // Must come before the repeats are sent, as poll() ignores a window that has no entry. The
    // numbers are polls, changes left and closing tries.
    m_open.push_back({modal, 0, m_dice.below(5), 0});
    repeatHeldKeys(modal);
}

void ModalAnswerer::poll(QWidget *modal)
{
    auto it = std::find_if(m_open.begin(), m_open.end(),
                           [modal](const Open &o) { return o.widget == modal; });
    if (it == m_open.end())
        return;
    Open &open = *it;
    // Checked before this poll's own move, so a fault seen here comes from what happened earlier.
    // The check is called without a test for empty, so the constructor must be given a real
    // function.
    if (const QString fault = m_frozenCheck(); !fault.isEmpty())
        fail(QStringLiteral("%1 open: %2").arg(ModalKind(modal), fault));
    // 600 polls at 5 ms are about 3 seconds; poll 601 reports the fault. Hiding a QDialog also
    // ends its exec(), so the storm can go on.
    if (++open.polls > kStuckPolls) {
        fail(QStringLiteral("%1 does not close").arg(ModalKind(modal)));
        modal->hide();
        return;
    }
    // The request stays set while other kinds of window are answered and is used up by the first
    // settings dialog. Should that dialog stay open after the click, later polls treat it like any
    // other.
    if (m_shortGameNext && qobject_cast<TBtnBottomDlg *>(modal)) {
        m_shortGameNext = false;
        auto *dialog = static_cast<TBtnBottomDlg *>(modal);
        dialog->ScrollBar2->setValue(9);
        dialog->ScrollBar1->setValue(m_dice.between(12, 20));
        m_log.note(QStringLiteral("  start settings: level 9, rows %1, OK").arg(dialog->ScrollBar1->value()));
        clickButton(dialog->OKBtn, m_dice);
        return;
    }
    if (m_dice.chance(0.05))
        keyToPlayWindow();
    if (open.changesLeft > 0) {
        // Counted down before the call: a change may open a nested window, and its opened() can
        // move the elements of m_open, after which this reference must not be used.
        --open.changesLeft;
        change(modal);
        return;
    }
    // The first eight tries go to close() and the ninth rejects. A window that is not a QDialog is
    // left from then on to the stuck limit.
    if (++open.closeTries > kCloseTriesBeforeReject) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        return;
    }
    close(modal);
}

void ModalAnswerer::pressKey(QWidget *modal, Qt::Key key)
{
    // Reported before it is sent, because the key may open another window at once, and opened()
    // then asks which keys are still held.
    touched(key);
    // Through the window system, as a real key would come, or straight to the focused control.
    QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
    if (modal->windowHandle() && m_dice.chance(0.5))
        QTest::keyClick(modal->windowHandle(), key);
    else
        QTest::keyClick(target, key);
}

void ModalAnswerer::close(QWidget *modal)
{
    const QString kind = ModalKind(modal);
    // The cases fall through when a button is missing: with neither an OK nor a cancel button, 0,
    // 1 and 2 all end in Esc. Each way is logged before it is taken, since the window may be gone
    // afterwards.
    switch (m_dice.below(5)) {
    case 0:
        if (QAbstractButton *button = okButton(modal)) {
            m_log.note(QStringLiteral("  %1: OK").arg(kind));
            clickButton(button, m_dice);
            return;
        }
        [[fallthrough]];
    case 1:
        if (QAbstractButton *button = cancelButton(modal, m_dice)) {
            m_log.note(QStringLiteral("  %1: button %2").arg(kind, button->text()));
            clickButton(button, m_dice);
            return;
        }
        [[fallthrough]];
    case 2:
        m_log.note(QStringLiteral("  %1: Esc").arg(kind));
        pressKey(modal, Qt::Key_Escape);
        return;
    case 3:
        m_log.note(QStringLiteral("  %1: Enter").arg(kind));
        pressKey(modal, Qt::Key_Return);
        return;
    default:
        m_log.note(QStringLiteral("  %1: close box").arg(kind));
        modal->close();
        return;
    }
}

} // namespace tumblo::storm
