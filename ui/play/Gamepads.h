// The game controllers as the play window hears them, read only while one is plugged in.
#pragma once

#include "PadHolds.h"
#include "PadReader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tumblo {

class DeviceWatch;

// The controller layer is loaded when a pad first appears. While pads are plugged in they are
// read often while a game runs and rarely otherwise; with none, nothing wakes the program but
// the device watch. Pads are heard only while the play window listens: what they do meanwhile,
// and what they did in the read that saw it come back, is dropped.
class Gamepads : public QObject {
    Q_OBJECT
public:
    // Reads per second: at least 60 while a game runs.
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
        // A pad heard is gone; it was the last holder of these keys.
        std::function<void(const std::vector<std::uint16_t> &)> unplugged;
    };

    Gamepads(Target target, QObject *parent);
    ~Gamepads() override;

    // Watches for pads from now on; opens the controller layer at once if one is there.
    void start();
    // Where the reader comes from; by default the module beside the program.
    void setOpener(OpenPadReaderFn open) { m_open = open; }
    // The controller layer up now. False where it cannot start.
    bool openReader();
    // Reads the pads now.
    void readNow();
    // How often the pads are read, in ms; 0 while they are not.
    int readIntervalMs() const { return m_timer.isActive() ? m_timer.interval() : 0; }

    // The keyboard's share of the holders.
    PadHolds &holds() { return m_holds; }

private:
    void devicesChanged();
    void schedule();

    Target m_target;
    OpenPadReaderFn m_open = nullptr;
    bool m_loadTried = false;
    std::unique_ptr<PadReader> m_reader;
    DeviceWatch *m_watch = nullptr;
    PadHolds m_holds;
    std::vector<PadEvent> m_events;
    QTimer m_timer;
    QElapsedTimer m_settling;
    bool m_wasListening = false;
};

} // namespace tumblo
