#pragma once
// QtSerialLibrary: the serial calls over QSerialPort, with the result codes the tool expects.

#include "serial/PortResolver.h"
#include "serial/SerialLibrary.h"

#include <map>
#include <memory>

class QSerialPort;

class QtSerialLibrary final : public ISerialLibrary
{
public:
    explicit QtSerialLibrary(PortResolver resolver);
    ~QtSerialLibrary() override;

    int sio_open(int port) override;
    int sio_ioctl(int port, int baud, int mode) override;
    int sio_write(int port, const char* data, int count) override;
    int sio_iqueue(int port) override;
    int sio_read(int port, char* buffer, int count) override;
    int sio_close(int port) override;

    [[nodiscard]] const PortResolver& resolver() const { return m_resolver; }

private:
    [[nodiscard]] QSerialPort* openPort(int port) const;

    PortResolver m_resolver;
    std::map<int, std::unique_ptr<QSerialPort>> m_ports;
};
