#pragma once
// SerialLibrary: the six serial-port calls the tool is built on, with the result codes of the
// PComm library that DTU tools have always used. Ports are numbered from 1 (COM1).

#include <QString>

namespace sio {
inline constexpr int kOk = 0;
inline constexpr int kBadPort = -1; // the port is not open
inline constexpr int kBadParameter = -7;
inline constexpr int kOpenFail = -5;  // the device does not exist or another program holds it
inline constexpr int kWin32Fail = -8; // any other failure of the operating system
inline constexpr int kBadBuffer = -11;

// Speed codes of sio_ioctl.
inline constexpr int kB300 = 0x05, kB600 = 0x06, kB1200 = 0x07, kB2400 = 0x09, kB4800 = 0x0A,
                     kB9600 = 0x0C, kB19200 = 0x0D, kB38400 = 0x0E, kB57600 = 0x0F, kB115200 = 0x10;
// The speed of each code, in the order of the port dialog's speed list.
struct BaudCode
{
    int code;
    int rate;
};
inline constexpr BaudCode kBaudCodes[] = {
    {kB300, 300},   {kB600, 600},     {kB1200, 1200},   {kB2400, 2400},   {kB4800, 4800},
    {kB9600, 9600}, {kB19200, 19200}, {kB38400, 38400}, {kB57600, 57600}, {kB115200, 115200},
};
// Line-mode bits of sio_ioctl: parity | data bits | stop bits.
inline constexpr int kParityNone = 0x00, kParityOdd = 0x08, kParityEven = 0x18, kParityMark = 0x28,
                     kParitySpace = 0x38;
inline constexpr int kBits5 = 0x00, kBits6 = 0x01, kBits7 = 0x02, kBits8 = 0x03;
inline constexpr int kStop1 = 0x00, kStop2 = 0x04;
inline constexpr int kParityMask = 0x38, kBitsMask = 0x03, kStopMask = 0x04;
} // namespace sio

// Told what happens to an open port besides the results of the calls.
class ISerialLineObserver
{
public:
    virtual ~ISerialLineObserver() = default;
    // An open port was lost under the tool: its device hung up or went away (a USB adapter
    // pulled out). The layer has closed the port already.
    virtual void portLost(int port, const QString& device, const QString& reason) = 0;
};

// Told when bytes have come in on an open port: the receive path reads them then, instead of
// asking the port again and again.
class ISerialDataObserver
{
public:
    virtual ~ISerialDataObserver() = default;
    virtual void bytesArrived(int port) = 0;
};

// Why the last sio_open of a port failed, in the system's words.
struct OpenFailure
{
    QString device; // the device the port names; empty when it names none
    QString reason;
    bool permission = false; // the user may not open the device (not a member of its group)
};

class ISerialLibrary
{
public:
    virtual ~ISerialLibrary() = default;
    virtual int sio_open(int port) = 0;
    virtual int sio_ioctl(int port, int baud, int mode) = 0;
    virtual int sio_write(int port, const char* data, int count) = 0;
    virtual int sio_iqueue(int port) = 0;
    virtual int sio_read(int port, char* buffer, int count) = 0;
    virtual int sio_close(int port) = 0;

    // Beyond the six calls: the report of a lost port and of bytes that came in, the device a
    // port names (for the user to see which is which; "" when it names none), and why an open
    // failed.
    virtual void setLineObserver(ISerialLineObserver* observer) = 0;
    virtual void setDataObserver(ISerialDataObserver* observer) = 0;
    [[nodiscard]] virtual QString deviceName(int port) const = 0;
    [[nodiscard]] virtual OpenFailure lastOpenFailure(int port) const = 0;
};
