// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the controller layer, reading the pads when they have news, and handing on what is heard.
#include "Gamepads.h"

#include "DeviceWatch.h"
#include "HeldKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace tumblo {
namespace {

OpenPadReaderFn loadPadModule(const QString &path)
{
    // Never closed: the reader's code must outlive it, to the end of the program.
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    return reinterpret_cast<OpenPadReaderFn>(dlsym(module, "tumblo_open_pad_reader"));
}

// The kernel's event nodes report changes only; anything else (a raw HID node streams) is read
// by the clock.
int openEventNode(const std::string &path)
{
    if (path.rfind("/dev/input/event", 0) != 0) {
        errno = ENOTSUP;
        return -1;
    }
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

Gamepads::Gamepads(HeldKeys &held, Target target, QObject *parent)
    : QObject(parent),
      m_held(held),
      m_target(std::move(target)),
      m_openNode(&openEventNode),
      m_sysInput(DeviceWatch::kSysInput)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Gamepads::readNow);
    m_nodeRest.setTimerType(Qt::PreciseTimer);
    m_nodeRest.setSingleShot(true);
    m_nodeRest.setInterval(kRunningReadMs);
    connect(&m_nodeRest, &QTimer::timeout, this, &Gamepads::nodesRested);
}

Gamepads::~Gamepads()
{
    for (auto &[pad, node] : m_nodes)
        if (node.fd >= 0)
            close(node.fd);
}

void Gamepads::start()
{
    if (m_watch)
        return;
    m_watch = new DeviceWatch(this);
    connect(m_watch, &DeviceWatch::changed, this, &Gamepads::devicesChanged);
    if (!DeviceWatch::PadPresent(m_sysInput))
        return;
    checkAccess();
    if (openReader())
        readNow();
}

bool Gamepads::openReader()
{
    if (m_reader)
        return true;
    if (!m_open && !m_loadTried) {
        m_loadTried = true;
        // The module lives in a folder beside the program, so that starting the game does not
        // load the controller layer and everything it links.
        if (m_modulePath.isEmpty())
            m_modulePath = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("pads/libtumblo_pads.so"));
        m_open = loadPadModule(m_modulePath);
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

void Gamepads::checkAccess()
{
    if (m_accessTold)
        return;
    for (const DeviceWatch::Pad &pad : DeviceWatch::Pads(m_sysInput)) {
        if (pad.node.isEmpty())
            continue;
        errno = 0;
        const int fd = m_openNode(pad.node.toStdString());
        if (fd >= 0) {
            close(fd);
            continue;
        }
        if (errno != EACCES && errno != EPERM)
            continue;
        m_accessTold = true;
        std::fprintf(m_warnings,
                     "tumblo: cannot open game controller \"%s\" (%s): this user is not allowed "
                     "to read it\n",
                     pad.name.constData(), pad.node.constData());
        std::fflush(m_warnings);
        return;
    }
}

void Gamepads::devicesChanged()
{
    if (!m_reader && !(DeviceWatch::PadPresent(m_sysInput) && openReader()))
        return;
    // The node may come before the controller layer is told of the device, and its permissions
    // after it.
    m_settling.start();
    readNow();
}

void Gamepads::readNow()
{
    if (!m_reader)
        return;
    ++m_reads;
    drainNodes();
    const bool listening = m_target.listening();
    const bool heard = listening && m_wasListening;
    m_wasListening = listening;
    std::vector<PadEvent> events;
    m_reader->read(events);
    // An unplug is no press: one that came while the pads were not heard is taken now.
    if (listening && m_unpluggedAway)
        m_target.unplugged(*takeUnpluggedAway());
    for (const PadEvent &event : events) {
        switch (event.kind) {
        case PadEvent::Kind::Down:
            if (heard) {
                m_held.padPressed(event.pad, event.control);
                m_target.press(KeyOfPadControl(event.control));
            }
            break;
        case PadEvent::Kind::Up:
            // A control pressed while not heard holds nothing, and its release does nothing.
            if (const std::uint16_t key = m_held.padReleased(event.pad, event.control, heard);
                key != 0) {
                if (heard)
                    m_target.release(key);
                else
                    m_target.releasedAway();
            }
            break;
        case PadEvent::Kind::Unplugged: {
            const std::vector<std::uint16_t> keys = m_held.padUnplugged(event.pad);
            if (listening) {
                m_target.unplugged(keys);
            } else {
                std::vector<std::uint16_t> &away = m_unpluggedAway ? *m_unpluggedAway
                                                                   : m_unpluggedAway.emplace();
                for (std::uint16_t key : keys)
                    if (std::find(away.begin(), away.end(), key) == away.end())
                        away.push_back(key);
            }
            break;
        }
        }
    }
    watchNodes();
    if (m_settling.isValid() && m_settling.elapsed() >= kSettleMs) {
        m_settling.invalidate();
        checkAccess();
    }
    schedule();
}

std::optional<std::vector<std::uint16_t>> Gamepads::takeUnpluggedAway()
{
    return std::exchange(m_unpluggedAway, std::nullopt);
}

int Gamepads::watchedNodes() const
{
    return int(std::count_if(m_nodes.begin(), m_nodes.end(),
                             [](const auto &entry) { return entry.second.fd >= 0; }));
}

void Gamepads::watchNodes()
{
    const std::vector<PadNode> pads = m_reader->pads();
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (std::none_of(pads.begin(), pads.end(),
                         [&](const PadNode &p) { return p.pad == it->first; })) {
            closeNode(it->second);
            it = m_nodes.erase(it);
        } else {
            ++it;
        }
    }
    for (const PadNode &p : pads) {
        if (m_nodes.count(p.pad) != 0)
            continue;
        Node &node = m_nodes[p.pad];
        node.fd = m_openNode(p.path);
        if (node.fd < 0)
            continue;
        node.notifier = new QSocketNotifier(node.fd, QSocketNotifier::Read, this);
        node.notifier->setEnabled(!m_nodeRest.isActive());
        connect(node.notifier, &QSocketNotifier::activated, this, &Gamepads::nodeReadable);
    }
}

void Gamepads::drainNodes()
{
    // Whole input events at a time; what the node says is only a sign that the pad has news.
    std::array<char, 24 * 64> buffer;
    for (auto &[pad, node] : m_nodes) {
        // Bounded, for a pad that never falls silent.
        for (int i = 0; node.fd >= 0 && i < 16; ++i) {
            const ssize_t n = ::read(node.fd, buffer.data(), buffer.size());
            if (n > 0 || (n < 0 && errno == EINTR))
                continue;
            // Gone, or closed: the controller layer tells of an unplug soon; until then the
            // clock reads the pad.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                closeNode(node);
            break;
        }
    }
}

void Gamepads::closeNode(Node &node)
{
    if (node.notifier) {
        // It may be the one whose signal is being handled.
        node.notifier->setEnabled(false);
        node.notifier->deleteLater();
        node.notifier = nullptr;
    }
    if (node.fd >= 0)
        close(node.fd);
    node.fd = -1;
}

void Gamepads::nodeReadable()
{
    readNow();
    // A pad that floods (noisy sticks, a stream of reports) is read no more often than a running
    // game reads by the clock: its node is not listened to for that long.
    for (auto &[pad, node] : m_nodes)
        if (node.notifier)
            node.notifier->setEnabled(false);
    m_nodeRest.start();
}

void Gamepads::nodesRested()
{
    for (auto &[pad, node] : m_nodes)
        if (node.notifier)
            node.notifier->setEnabled(true);
}

void Gamepads::schedule()
{
    int interval = 0;
    const bool byClock = std::any_of(m_nodes.begin(), m_nodes.end(),
                                     [](const auto &entry) { return entry.second.fd < 0; });
    if (byClock) {
        if (m_wasListening && m_target.running())
            interval = kRunningReadMs;
        else if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            // A window of the program's own may be open: its closing is read soon after.
            interval = kIdleReadMs;
    }
    if (interval == 0 && m_settling.isValid())
        interval = kIdleReadMs;
    if (interval == 0)
        m_timer.stop();
    else if (!m_timer.isActive() || m_timer.interval() != interval)
        m_timer.start(interval);
}

} // namespace tumblo
