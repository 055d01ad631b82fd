/*
 * Implements the serial calls over QSerialPort and owns one QSerialPort per port number in
 * m_ports. sio_open resolves the number to a device path through the resolver, records why it
 * failed in m_failures, and on success remembers the adapter's identity and wires two handlers: a
 * read or resource error hands the port to lose, and readyRead tells the data observer. The other
 * calls look the port up through openPort and answer kBadPort when it is not open. lose removes
 * the port and tells the line observer on a later turn of the event loop.
 */
#include "serial/QtSerialLibrary.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>
#include <array>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Searches kBaudCodes one entry at a time, so kB9600 (0x0C) gives 9600; a code missing from the
// table gives nullopt, which sio_ioctl turns into kBadParameter.
std::optional<qint32> rateOf(int code)
{
    for (const auto& entry : sio::kBaudCodes)
        if (entry.code == code)
            return entry.rate;
    return std::nullopt;
}

// Only the parity bits count: mode 0x1B (even, 8 bits) masks to 0x18 and gives EvenParity. The
// masked values 0x10, 0x20 and 0x30 match no case and give nullopt.
std::optional<QSerialPort::Parity> parityOf(int mode)
{
    switch (mode & sio::kParityMask) {
    case sio::kParityNone:
        return QSerialPort::NoParity;
    case sio::kParityOdd:
        return QSerialPort::OddParity;
    case sio::kParityEven:
        return QSerialPort::EvenParity;
    case sio::kParityMark:
        return QSerialPort::MarkParity;
    case sio::kParitySpace:
        return QSerialPort::SpaceParity;
    default:
        return std::nullopt;
    }
}

// mode & 0x03 is always 0..3, so the index stays inside the four entries: kBits5 gives Data5 and
// kBits8 gives Data8.
QSerialPort::DataBits dataBitsOf(int mode)
{
    static constexpr std::array bits{QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                     QSerialPort::Data8};
    return bits[size_t(mode & sio::kBitsMask)];
}

// Whether the user may not read and write the device (on Linux: not in its group, dialout).
bool permissionDenied(const QString& device)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    // A device that does not exist gives false, so the permission flag is set only for an existing
    // device that refuses read or write access.
    return QFileInfo::exists(device) && ::access(path.constData(), R_OK | W_OK) != 0;
#else
    Q_UNUSED(device);
    return false;
#endif
}

} // namespace

QtSerialLibrary::QtSerialLibrary(PortResolver resolver)
    : m_resolver(std::move(resolver))
{}

QtSerialLibrary::~QtSerialLibrary() = default;

// Gives null both for a port never opened and for a stored port that is no longer open, so callers
// treat the two cases alike.
QSerialPort* QtSerialLibrary::openPort(int port) const
{
    const auto it = m_ports.find(port);
    return it != m_ports.end() && it->second->isOpen() ? it->second.get() : nullptr;
}

QString QtSerialLibrary::deviceName(int port) const
{
    const auto it = m_identities.find(port);
    // Passes the identity remembered from the last successful open, or an empty string when there
    // is none, to the resolver.
    return m_resolver.device(port, it != m_identities.end() ? it->second : QString());
}

int QtSerialLibrary::sio_open(int port)
{
    // A second open of a port this object already holds fails without touching the open
    // QSerialPort, and records a reason with permission false.
    if (openPort(port)) {
        m_failures[port] = {deviceName(port), QStringLiteral("already open in this program"),
                            false};
        return sio::kOpenFail; // held already, by this program
    }
    const QString path = deviceName(port);
    // An empty path means the port names no device. The stored failure is reset to a default with
    // an empty device, which the session's log turns into a Config.ini hint.
    if (path.isEmpty()) {
        m_failures[port] = {};
        return sio::kOpenFail;
    }
    auto serial = std::make_unique<QSerialPort>(path);
    if (!serial->open(QIODevice::ReadWrite)) {
        const auto error = serial->error();
        m_failures[port] = {path, serial->errorString(), permissionDenied(path)};
        // Device-not-found and permission errors map to kOpenFail, and every other error maps to
        // kWin32Fail.
        return error == QSerialPort::DeviceNotFoundError || error == QSerialPort::PermissionError
                   ? sio::kOpenFail
                   : sio::kWin32Fail;
    }
    // A success clears the stored failure, so lastOpenFailure returns an empty OpenFailure again.
    m_failures.erase(port);
    // The identity is stored only when it is non-empty, so an identity found earlier survives an
    // open that yields none.
    if (const QString identity = m_resolver.identityOf(path); !identity.isEmpty())
        m_identities[port] = identity;
    // A hung-up line reports a read error (read() gives 0 and the notifier fires again and again)
    // or a resource error (EIO): either way the device is gone.
    QObject::connect(serial.get(), &QSerialPort::errorOccurred, serial.get(),
                     [this, port, path](QSerialPort::SerialPortError error) {
                         // Other errors leave the port open and in the map.
                         if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
                             lose(port, path);
                     });
    // The port's own notification of bytes, from the event loop: nobody needs to ask it.
    QObject::connect(serial.get(), &QSerialPort::readyRead, serial.get(), [this, port] {
        // With no data observer, the bytes stay queued until sio_iqueue and sio_read ask for them.
        if (m_dataObserver)
            m_dataObserver->bytesArrived(port);
    });
    // The port enters the map only after a successful open, so a failed open leaves no entry
    // behind.
    m_ports[port] = std::move(serial);
    return sio::kOk;
}

OpenFailure QtSerialLibrary::lastOpenFailure(int port) const
{
    const auto it = m_failures.find(port);
    return it != m_failures.end() ? it->second : OpenFailure{};
}

void QtSerialLibrary::lose(int port, const QString& path)
{
    const auto it = m_ports.find(port);
    if (it == m_ports.end())
        return;
    // Ownership is released before the map entry is erased, so erasing does not destroy the object
    // whose signal is still running.
    QSerialPort* serial = it->second.release();
    m_ports.erase(it);
    const QString reason = serial->errorString();
    // Removing every connection stops further errorOccurred and readyRead signals from reaching
    // lose or the data observer.
    serial->disconnect();
    serial->close();
    // Its own signal is running: it goes once that is over, or with the library.
    serial->setParent(&m_context);
    serial->deleteLater();
    if (!m_observer)
        return;
    // Posting with m_context as the context delays the report to a later turn of the event loop
    // and cancels it if the library is destroyed first. The observer is checked again because it
    // may be cleared in between.
    QTimer::singleShot(0, &m_context, [this, port, path, reason] {
        if (m_observer)
            m_observer->portLost(port, path, reason);
    });
}

int QtSerialLibrary::sio_ioctl(int port, int baud, int mode)
{
    QSerialPort* serial = openPort(port);
    if (!serial)
        return sio::kBadPort;
    const auto rate = rateOf(baud);
    const auto parity = parityOf(mode);
    // An invalid speed or parity returns before any setter runs, so the port keeps its old
    // settings.
    if (!rate || !parity)
        return sio::kBadParameter;
    // The && chain stops at the first setter that fails, and the settings already applied stay.
    // Any bit under kStopMask selects two stop bits.
    const bool ok =
        serial->setBaudRate(*rate) && serial->setParity(*parity) &&
        serial->setDataBits(dataBitsOf(mode)) &&
        serial->setStopBits((mode & sio::kStopMask) ? QSerialPort::TwoStop : QSerialPort::OneStop);
    return ok ? sio::kOk : sio::kWin32Fail;
}

int QtSerialLibrary::sio_write(int port, const char* data, int count)
{
    QSerialPort* serial = openPort(port);
    if (!serial)
        return sio::kBadPort;
    // A negative count, or a null buffer with a positive count, is rejected. A zero count returns
    // 0 without touching the port.
    if (count < 0 || (count > 0 && !data))
        return sio::kBadBuffer;
    if (count == 0)
        return 0;
    const qint64 written = serial->write(data, count);
    if (written < 0)
        return sio::kWin32Fail;
    serial->flush(); // hand the bytes to the driver now rather than on the next event
    return static_cast<int>(written);
}

int QtSerialLibrary::sio_iqueue(int port)
{
    QSerialPort* serial = openPort(port);
    if (!serial)
        return sio::kBadPort;
    // bytesAvailable is a qint64, so it is capped to fit the int result.
    return static_cast<int>(std::min<qint64>(serial->bytesAvailable(), INT_MAX));
}

int QtSerialLibrary::sio_read(int port, char* buffer, int count)
{
    QSerialPort* serial = openPort(port);
    if (!serial)
        return sio::kBadPort;
    if (count < 0 || (count > 0 && !buffer))
        return sio::kBadBuffer;
    // Reads at most count bytes and may return fewer, including 0 when nothing is queued.
    const qint64 got = serial->read(buffer, count);
    return got < 0 ? sio::kWin32Fail : static_cast<int>(got);
}

int QtSerialLibrary::sio_close(int port)
{
    const auto it = m_ports.find(port);
    // Closing a port that is missing or already closed gives kBadPort. Erasing the entry destroys
    // the QSerialPort through its unique_ptr.
    if (it == m_ports.end() || !it->second->isOpen())
        return sio::kBadPort;
    it->second->close();
    m_ports.erase(it);
    return sio::kOk;
}
