// Tells when input devices come and go, without waking the program while none does.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tumblo {

// Watches the input device folder through inotify; where the folder does not exist yet, watches
// for its creation. changed() comes after devices appear, go or change permissions.
class DeviceWatch : public QObject {
    Q_OBJECT
public:
    explicit DeviceWatch(QObject *parent = nullptr);
    ~DeviceWatch() override;

    // Whether the kernel lists an input device with a game pad's or a joystick's buttons.
    static bool PadPresent();

signals:
    void changed();

private:
    void readEvents();
    void watchFolder();

    int m_fd = -1;
    int m_folderWatch = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tumblo
