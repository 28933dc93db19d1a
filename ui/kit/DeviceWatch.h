// SPDX-License-Identifier: GPL-3.0-or-later
// Tells when input devices come and go, without waking the program while none does.
#pragma once

#include <QByteArray>
#include <QObject>

#include <vector>

class QSocketNotifier;

namespace tumblo {

// Watches the input device folder through inotify; where the folder does not exist yet, watches
// its parent for its creation. changed() comes after devices appear, go or change permissions.
class DeviceWatch : public QObject {
    Q_OBJECT
public:
    explicit DeviceWatch(QObject *parent = nullptr,
                         const QByteArray &folder = QByteArrayLiteral("/dev/input"));
    ~DeviceWatch() override;

    // An input device with a game pad's or a joystick's buttons, as the kernel lists it.
    struct Pad {
        QByteArray name;
        // Its event node, "/dev/input/eventN"; empty where the kernel gives it none.
        QByteArray node;
    };
    // The kernel's list of input devices: /sys/class/input, or a copy of it in tests.
    static constexpr const char *kSysInput = "/sys/class/input";

    // Whether the kernel lists a pad.
    static bool PadPresent(const QByteArray &sysInput = kSysInput);
    // Every pad the kernel lists.
    static std::vector<Pad> Pads(const QByteArray &sysInput = kSysInput);

signals:
    void changed();

private:
    void readEvents();
    void watchFolder();

    QByteArray m_folder;
    int m_fd = -1;
    int m_folderWatch = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tumblo
