#pragma once
// QtSerialLibrary: the serial calls over QSerialPort, with the result codes the tool expects.
// A port whose device hangs up or goes away (a read or resource error of the line) is closed at
// once and reported to the line observer, so that a dead line never spins the event loop.

#include "serial/PortResolver.h"
#include "serial/SerialLibrary.h"

#include <QObject>
#include <map>
#include <memory>

class QSerialPort;

class QtSerialLibrary final : public ISerialLibrary
{
public:
    explicit QtSerialLibrary(PortResolver resolver);
    ~QtSerialLibrary() override;
    QtSerialLibrary(const QtSerialLibrary&) = delete;
    QtSerialLibrary& operator=(const QtSerialLibrary&) = delete;

    int sio_open(int port) override;
    int sio_ioctl(int port, int baud, int mode) override;
    int sio_write(int port, const char* data, int count) override;
    int sio_iqueue(int port) override;
    int sio_read(int port, char* buffer, int count) override;
    int sio_close(int port) override;
    void setLineObserver(ISerialLineObserver* observer) override { m_observer = observer; }
    void setDataObserver(ISerialDataObserver* observer) override { m_dataObserver = observer; }
    // The device the port names now (its adapter, when it had one before).
    [[nodiscard]] QString deviceName(int port) const override;
    [[nodiscard]] OpenFailure lastOpenFailure(int port) const override;

    [[nodiscard]] const PortResolver& resolver() const { return m_resolver; }

private:
    [[nodiscard]] QSerialPort* openPort(int port) const;
    void lose(int port, const QString& path);

    PortResolver m_resolver;
    std::map<int, std::unique_ptr<QSerialPort>> m_ports;
    std::map<int, QString> m_identities; // the USB identity of the adapter each port last had
    std::map<int, OpenFailure> m_failures;
    ISerialLineObserver* m_observer = nullptr;
    ISerialDataObserver* m_dataObserver = nullptr;
    QObject m_context; // the observer is told from the event loop, never inside a call
};
