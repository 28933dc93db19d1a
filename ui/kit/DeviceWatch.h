// Tells when input devices come and go, without waking the program while none does.
#pragma once

#include <QByteArray>
#include <QObject>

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

    // Whether the kernel lists an input device with a game pad's or a joystick's buttons.
    static bool PadPresent();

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
