// SPDX-License-Identifier: GPL-3.0-or-later
// The game controllers as the play window hears them, read when a pad has something to say.
#pragma once

#include "PadReader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace tumblo {

class DeviceWatch;
class HeldKeys;

// The controller layer is loaded when a pad first appears. Each open pad's device node is
// watched, and the pads are read when one has data: a pad nobody touches wakes nothing. Pads the
// layer gives no node for are read by the clock, often while a game runs and rarely otherwise.
// With no pad, nothing wakes the program but the device watch. Pads are heard only while the
// play window listens: what they do meanwhile, and what they did in the read that saw it come
// back, is dropped.
class Gamepads : public QObject {
    Q_OBJECT
public:
    // Reads per second: at least 60 while a game runs. A node with data is read at most this often.
    static constexpr int kRunningReadMs = 15;
    static constexpr int kIdleReadMs = 100;
    // How long a device that has just appeared is waited for by the controller layer.
    static constexpr int kSettleMs = 3000;

    // What the pads act on.
    struct Target {
        // The play window is in front and no window of the program's own is open.
        std::function<bool()> listening;
        std::function<bool()> running;
        std::function<void(std::uint16_t)> press;
        std::function<void(std::uint16_t)> release;
        // A control held while heard was let go of while not: the key's last holder is gone.
        std::function<void()> releasedAway;
        // A pad heard is gone; it was the last holder of these keys.
        std::function<void(const std::vector<std::uint16_t> &)> unplugged;
    };

    // Opens a pad's device node to be watched: a descriptor the watch then owns, or -1 with errno
    // set, for a pad read by the clock. The path is empty where the controller layer gives none.
    using NodeOpener = std::function<int(const std::string &path)>;

    // held: the table of held keys the pads are holders in.
    Gamepads(HeldKeys &held, Target target, QObject *parent);
    ~Gamepads() override;

    // Watches for pads from now on; opens the controller layer at once if one is there.
    void start();
    // Where the reader comes from; by default the module beside the program.
    void setOpener(OpenPadReaderFn open) { m_open = open; }
    void setModulePath(const QString &path) { m_modulePath = path; }
    // How device nodes are opened; by default event nodes read-only, anything else not at all.
    void setNodeOpener(NodeOpener open) { m_openNode = std::move(open); }
    // The kernel's input device list and where warnings go; tests give their own.
    void setSysInput(const QByteArray &folder) { m_sysInput = folder; }
    void setWarnings(std::FILE *out) { m_warnings = out; }
    // The controller layer up now. False where it cannot start.
    bool openReader();
    // Reads the pads now.
    void readNow();
    // How often the pads are read by the clock, in ms; 0 while they are not.
    int readIntervalMs() const { return m_timer.isActive() ? m_timer.interval() : 0; }
    // Device nodes being watched.
    int watchedNodes() const;
    // Reads of the pads so far.
    std::uint64_t readCount() const { return m_reads; }
    // Tells, once, of a pad the kernel lists whose node cannot be opened for lack of permission.
    void checkAccess();

    // A pad heard before was unplugged while play ran and the pads were not heard: the keys it
    // alone held, for the unplug to be taken now. Nothing when none was.
    std::optional<std::vector<std::uint16_t>> takeUnpluggedAway();

private:
    struct Node {
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
    };

    void devicesChanged();
    void schedule();
    void nodeReadable();
    void nodesRested();
    void watchNodes();
    void drainNodes();
    void closeNode(Node &node);

    HeldKeys &m_held;
    Target m_target;
    OpenPadReaderFn m_open = nullptr;
    QString m_modulePath;
    NodeOpener m_openNode;
    QByteArray m_sysInput;
    std::FILE *m_warnings = stderr;
    bool m_accessTold = false;
    bool m_loadTried = false;
    std::unique_ptr<PadReader> m_reader;
    DeviceWatch *m_watch = nullptr;
    // By pad; a node of -1 is read by the clock.
    std::map<int, Node> m_nodes;
    QTimer m_timer;
    // Keeps a flooding node from being read more often than a running game reads by the clock.
    QTimer m_nodeRest;
    QElapsedTimer m_settling;
    bool m_wasListening = false;
    std::optional<std::vector<std::uint16_t>> m_unpluggedAway;
    std::uint64_t m_reads = 0;
};

} // namespace tumblo
