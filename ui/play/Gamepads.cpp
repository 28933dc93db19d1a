// Loading the controller layer, reading the pads as often as play needs, and handing on what is heard.
#include "Gamepads.h"

#include "DeviceWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include <dlfcn.h>

namespace tumblo {
namespace {

// The module lives in a folder beside the program, so that starting the game does not load the controller
// layer and everything it links.
OpenPadReaderFn loadPadModule()
{
    const QByteArray path =
        QFile::encodeName(QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("pads/libtumblo_pads.so")));
    // Never closed: the reader's code must outlive it, to the end of the program.
    void *module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    return reinterpret_cast<OpenPadReaderFn>(dlsym(module, "tumblo_open_pad_reader"));
}

} // namespace

Gamepads::Gamepads(Target target, QObject *parent) : QObject(parent), m_target(std::move(target))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Gamepads::readNow);
}

Gamepads::~Gamepads() = default;

void Gamepads::start()
{
    if (m_watch)
        return;
    m_watch = new DeviceWatch(this);
    connect(m_watch, &DeviceWatch::changed, this, &Gamepads::devicesChanged);
    if (DeviceWatch::PadPresent() && openReader())
        readNow();
}

bool Gamepads::openReader()
{
    if (m_reader)
        return true;
    if (!m_open && !m_loadTried) {
        m_loadTried = true;
        m_open = loadPadModule();
    }
    if (!m_open)
        return false;
    m_reader.reset(m_open());
    if (!m_reader)
        return false;
    m_wasListening = false;
    // The window coming back to the front, or a window of the program's own opening over it,
    // ends or starts a stretch in which the pads are not heard.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Gamepads::readNow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Gamepads::readNow);
    return true;
}

void Gamepads::devicesChanged()
{
    if (!m_reader && !(DeviceWatch::PadPresent() && openReader()))
        return;
    // The node may come before the controller layer is told of the device.
    m_settling.start();
    readNow();
}

void Gamepads::readNow()
{
    if (!m_reader)
        return;
    const bool listening = m_target.listening();
    const bool heard = listening && m_wasListening;
    m_wasListening = listening;
    m_events.clear();
    m_reader->read(m_events);
    for (const PadEvent &event : m_events) {
        switch (event.kind) {
        case PadEvent::Kind::Down:
            if (heard) {
                m_holds.padPressed(event.pad, event.control);
                m_target.press(KeyOfPadControl(event.control));
            }
            break;
        case PadEvent::Kind::Up:
            // A control pressed while not heard holds nothing, and its release does nothing.
            if (const std::uint16_t key = m_holds.padReleased(event.pad, event.control);
                key != 0 && heard)
                m_target.release(key);
            break;
        case PadEvent::Kind::Unplugged: {
            const std::vector<std::uint16_t> keys = m_holds.padUnplugged(event.pad);
            if (heard)
                m_target.unplugged(keys);
            break;
        }
        }
    }
    schedule();
}

void Gamepads::schedule()
{
    int interval = 0;
    if (m_reader && m_reader->padCount() > 0) {
        if (m_wasListening && m_target.running())
            interval = kRunningReadMs;
        else if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            // A window of the program's own may be open: its closing is read soon after.
            interval = kIdleReadMs;
    } else if (m_settling.isValid() && m_settling.elapsed() < kSettleMs) {
        interval = kIdleReadMs;
    }
    if (interval == 0)
        m_timer.stop();
    else if (!m_timer.isActive() || m_timer.interval() != interval)
        m_timer.start(interval);
}

} // namespace tumblo
