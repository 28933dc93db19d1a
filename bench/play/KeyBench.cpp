// SPDX-License-Identifier: GPL-3.0-or-later
// Key-to-repaint latency: a key press posted to the play window until the repaint showing the move is flushed.
#include "Benches.h"
#include "CellBoard.h"
#include "Harness.h"
#include "PlayInput.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tumblo::bench {
namespace {

// Notes when the play window takes a key press off the queue.
class KeyWatch : public QObject {
public:
    explicit KeyWatch(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~KeyWatch() override { m_widget->removeEventFilter(this); }
    double lastPressMs() const { return m_lastPressMs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::KeyPress)
            m_lastPressMs = nowMs();
        return false;
    }

private:
    QWidget *m_widget;
    double m_lastPressMs = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

void postKey(QWidget *target, QEvent::Type type, int key, quint64 timestamp)
{
    auto *event = new QKeyEvent(type, key, Qt::NoModifier);
    event->setTimestamp(timestamp);
    QCoreApplication::postEvent(target, event);
}

} // namespace

int runKeyBench(Harness &h, int presses)
{
    TForm1 &form = h.form();
    h.newGame(1, 0, true);
    h.waitBannerDown();
    PaintWatch paints(form.Cells);
    KeyWatch keys(&form);

    std::vector<double> total, queued;
    int unmoved = 0;
    quint64 timestamp = 1000;
    for (int i = 0; i < presses; ++i) {
        if (h.stackHigh())
            h.wipeWell();
        Harness::waitMs(20);
        // Left then Right, so the piece stays near the middle.
        const int key = i % 2 == 0 ? Qt::Key_Left : Qt::Key_Right;
        const Byte x0 = h.game().PieceX;
        const int flushed0 = paints.flushedCount();
        const double posted = nowMs();
        postKey(&form, QEvent::KeyPress, key, timestamp += 50);
        const bool moved = Harness::waitUntil(
            [&] { return h.game().PieceX != x0 && paints.flushedCount() > flushed0
                         && paints.firstFlushAfter(keys.lastPressMs()) > 0; },
            500);
        if (moved) {
            total.push_back(paints.firstFlushAfter(keys.lastPressMs()) - posted);
            queued.push_back(keys.lastPressMs() - posted);
        } else {
            ++unmoved;
        }
        postKey(&form, QEvent::KeyRelease, key, timestamp += 50);
        // Past the window's grace time for telling a real release from a repeat.
        Harness::waitMs(PlayInput::kReleaseGraceMs + 10);
    }
    std::printf("keys.presses=%d\n", presses);
    std::printf("keys.measured=%zu\n", total.size());
    std::printf("keys.unmoved=%d\n", unmoved);
    std::printf("keys.latency.median_ms=%.3f\n", percentile(total, 0.5));
    std::printf("keys.latency.p99_ms=%.3f\n", percentile(total, 0.99));
    std::printf("keys.queue.median_ms=%.3f\n", percentile(queued, 0.5));
    return 0;
}

} // namespace tumblo::bench
