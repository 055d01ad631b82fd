#pragma once
// FakeSerialLibrary: serial ports in memory. Tests queue incoming bytes, read what was written,
// force result codes and count the calls.

#include "serial/SerialLibrary.h"

#include <QByteArray>
#include <map>
#include <optional>
#include <set>

class FakeSerialLibrary final : public ISerialLibrary
{
public:
    struct Port
    {
        bool open = false;
        int baud = -1;
        int mode = -1;
        QByteArray written;
        QByteArray incoming;
    };

    int sio_open(int port) override;
    int sio_ioctl(int port, int baud, int mode) override;
    int sio_write(int port, const char* data, int count) override;
    int sio_iqueue(int port) override;
    int sio_read(int port, char* buffer, int count) override;
    int sio_close(int port) override;
    void setLineObserver(ISerialLineObserver* observer) override { m_observer = observer; }
    void setDataObserver(ISerialDataObserver* observer) override { m_dataObserver = observer; }
    [[nodiscard]] QString deviceName(int port) const override
    {
        const auto it = devices.find(port);
        return it != devices.end() ? it->second : QString();
    }
    [[nodiscard]] OpenFailure lastOpenFailure(int port) const override;

    // Test controls
    Port& port(int n) { return m_ports[n]; }
    // Bytes come in on port n; the data observer is told, as the port's notification would.
    void receive(int n, const QByteArray& bytes)
    {
        m_ports[n].incoming += bytes;
        if (m_dataObserver && m_ports[n].open)
            m_dataObserver->bytesArrived(n);
    }
    void markBusy(int n) { m_busy.insert(n); }
    // The device of an open port goes away: the port closes and the observer is told.
    void hangUp(int n);
    // Ports whose device is away: opening them fails as for a device that does not exist.
    std::set<int> away;
    // What lastOpenFailure reports for a failed open.
    OpenFailure failure;
    // The device each port names ("" for the others).
    std::map<int, QString> devices{{1, QStringLiteral("/dev/ttyUSB0")}};
    // The next call of the named function returns this code instead of doing its work.
    std::optional<int> nextOpen, nextIoctl, nextWrite, nextIqueue, nextClose;
    // Limits each sio_read to this many bytes (to exercise repeated reads); 0 = no limit.
    int readChunk = 0;
    // Bytes that "arrive" during the n-th sio_read call (1-based), after it has copied its part.
    std::map<int, QByteArray> arrivingDuringRead;

    int iqueueCalls = 0;
    int readCalls = 0;

private:
    ISerialLineObserver* m_observer = nullptr;
    ISerialDataObserver* m_dataObserver = nullptr;
    std::map<int, Port> m_ports;
    std::set<int> m_busy;
};
