#include "serial/QtSerialLibrary.h"

#include <QSerialPort>
#include <array>
#include <optional>

namespace {

std::optional<qint32> rateOf(int code)
{
    for (const auto& entry : sio::kBaudCodes)
        if (entry.code == code)
            return entry.rate;
    return std::nullopt;
}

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

QSerialPort::DataBits dataBitsOf(int mode)
{
    static constexpr std::array bits{QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                     QSerialPort::Data8};
    return bits[size_t(mode & sio::kBitsMask)];
}

} // namespace

QtSerialLibrary::QtSerialLibrary(PortResolver resolver)
    : m_resolver(std::move(resolver))
{}

QtSerialLibrary::~QtSerialLibrary() = default;

QSerialPort* QtSerialLibrary::openPort(int port) const
{
    const auto it = m_ports.find(port);
    return it != m_ports.end() && it->second->isOpen() ? it->second.get() : nullptr;
}

int QtSerialLibrary::sio_open(int port)
{
    if (openPort(port))
        return sio::kOpenFail; // held already, by this program
    const QString device = m_resolver.device(port);
    if (device.isEmpty())
        return sio::kOpenFail;
    auto serial = std::make_unique<QSerialPort>(device);
    if (!serial->open(QIODevice::ReadWrite)) {
        const auto error = serial->error();
        return error == QSerialPort::DeviceNotFoundError || error == QSerialPort::PermissionError
                   ? sio::kOpenFail
                   : sio::kWin32Fail;
    }
    m_ports[port] = std::move(serial);
    return sio::kOk;
}

int QtSerialLibrary::sio_ioctl(int port, int baud, int mode)
{
    QSerialPort* serial = openPort(port);
    if (!serial)
        return sio::kBadPort;
    const auto rate = rateOf(baud);
    const auto parity = parityOf(mode);
    if (!rate || !parity)
        return sio::kBadParameter;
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
    return static_cast<int>(std::min<qint64>(serial->bytesAvailable(), INT_MAX));
}

int QtSerialLibrary::sio_read(int port, char* buffer, int count)
{
    QSerialPort* serial = openPort(port);
    if (!serial)
        return sio::kBadPort;
    if (count < 0 || (count > 0 && !buffer))
        return sio::kBadBuffer;
    const qint64 got = serial->read(buffer, count);
    return got < 0 ? sio::kWin32Fail : static_cast<int>(got);
}

int QtSerialLibrary::sio_close(int port)
{
    const auto it = m_ports.find(port);
    if (it == m_ports.end() || !it->second->isOpen())
        return sio::kBadPort;
    it->second->close();
    m_ports.erase(it);
    return sio::kOk;
}
