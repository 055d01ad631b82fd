/*
 * Each sio_ function first looks at its forced result (nextOpen and the others) and, when one is
 * set, returns it once and clears it; otherwise it works on the port's record in m_ports, which
 * operator[] creates closed on first mention. Writes gather in written, reads drain incoming, and
 * hangUp puts a port in away so later opens fail.
 */
#include "FakeSerialLibrary.h"

#include <cstring>

namespace {
// The caller has already checked that forced holds a value; resetting it makes the forced code
// apply to one call only.
int take(std::optional<int>& forced)
{
    const int value = *forced;
    forced.reset();
    return value;
}
} // namespace

int FakeSerialLibrary::sio_open(int n)
{
    if (nextOpen)
        return take(nextOpen);
    // Busy, away or already open ports fail to open.
    if (m_busy.count(n) || away.count(n) || m_ports[n].open)
        return sio::kOpenFail;
    m_ports[n].open = true;
    return sio::kOk;
}

int FakeSerialLibrary::sio_ioctl(int n, int baud, int mode)
{
    if (nextIoctl)
        return take(nextIoctl);
    if (!m_ports[n].open)
        return sio::kBadPort;
    m_ports[n].baud = baud;
    m_ports[n].mode = mode;
    return sio::kOk;
}

int FakeSerialLibrary::sio_write(int n, const char* data, int count)
{
    if (nextWrite)
        return take(nextWrite);
    if (!m_ports[n].open)
        return sio::kBadPort;
    if (count < 0)
        return sio::kBadBuffer;
    m_ports[n].written.append(data, count);
    return count;
}

int FakeSerialLibrary::sio_iqueue(int n)
{
    ++iqueueCalls;
    if (nextIqueue)
        return take(nextIqueue);
    if (!m_ports[n].open)
        return sio::kBadPort;
    return static_cast<int>(m_ports[n].incoming.size());
}

int FakeSerialLibrary::sio_read(int n, char* buffer, int count)
{
    ++readCalls;
    Port& p = m_ports[n];
    if (!p.open)
        return sio::kBadPort;
    // Example: count 10, 25 bytes waiting, readChunk 4 gives got 4 and leaves 21.
    int got = std::min<int>(count, static_cast<int>(p.incoming.size()));
    if (readChunk > 0)
        got = std::min(got, readChunk);
    std::memcpy(buffer, p.incoming.constData(), size_t(got));
    p.incoming.remove(0, got);
    // Bytes are added after the copy, so they show up only on a later queue check or read;
    // readCalls was raised first, so the first call looks up key 1.
    if (const auto it = arrivingDuringRead.find(readCalls); it != arrivingDuringRead.end())
        p.incoming += it->second;
    return got;
}

int FakeSerialLibrary::sio_close(int n)
{
    if (nextClose)
        return take(nextClose);
    if (!m_ports[n].open)
        return sio::kBadPort;
    m_ports[n].open = false;
    return sio::kOk;
}

OpenFailure FakeSerialLibrary::lastOpenFailure(int) const
{
    return failure;
}

void FakeSerialLibrary::hangUp(int n)
{
    if (!m_ports[n].open)
        return;
    m_ports[n].open = false;
    away.insert(n);
    // The port is already closed and marked away when the observer hears of the loss.
    if (m_observer)
        m_observer->portLost(n, deviceName(n), QStringLiteral("Input/output error"));
}
