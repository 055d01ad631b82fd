/*
 * Wraps the serial library's open, configure, write, poll and close calls for one port number at a
 * time. Each failure code it recognises becomes a warning or error box through the prompter, and
 * success comes back as a bool. The port should be opened with SerialOpen before it is configured,
 * written or polled, since the library answers a port that is not open with kBadPort. SerialPoll
 * drains received bytes through the single receive block the object owns, so every poll on one
 * object reuses that buffer. The static conversions pass straight through to Conversions.
 */
#include "serial/commfunction.h"

#include "core/Conversions.h"
#include "core/Prompter.h"
#include "serial/SerialLibrary.h"

namespace {

// Shared by open, configure and close for the library's kWin32Fail code.
const QString kWin32Fail = QStringLiteral("Call Win32 function Fail!");

} // namespace

TCommFun::TCommFun(ISerialLibrary& library, IPrompter& prompter)
    : m_library(library)
    , m_prompter(prompter)
{}

bool TCommFun::SerialOpen(int port)
{
    // Only kOk counts as opened; every other code returns false, and codes not listed fall to
    // default without a message.
    switch (m_library.sio_open(port)) {
    case sio::kOk:
        return true;
    case -1:
        m_prompter.warning(QStringLiteral("Open the COM port fail,hardware error!"));
        break;
    case sio::kOpenFail:
        m_prompter.warning(
            QStringLiteral("Open the COM port fail or the COM port be used or not exist!"));
        break;
    case sio::kWin32Fail:
        m_prompter.warning(kWin32Fail);
        break;
    default:
        break;
    }
    return false;
}

void TCommFun::SerialConfigure(int port, int baudCode, int parityCode, int stopBitsCode,
                               int dataBitsCode)
{
    // Parity, stop-bit and data-bit codes are merged by bitwise OR into one mode argument, so each
    // must use bits the others leave clear; failures are shown but not returned.
    switch (m_library.sio_ioctl(port, baudCode, parityCode | stopBitsCode | dataBitsCode)) {
    case sio::kBadPort:
        m_prompter.warning(QStringLiteral("The COM Port not be opened!"));
        break;
    case sio::kWin32Fail:
        m_prompter.warning(kWin32Fail);
        break;
    default:
        break;
    }
}

bool TCommFun::SerialWrite(int port, const QByteArray& bytes, int count)
{
    const int result = m_library.sio_write(port, bytes.constData(), count);
    // Any non-negative result is success; only negative codes are failures.
    if (result >= 0)
        return true;
    switch (result) {
    case sio::kBadPort:
        m_prompter.warning(QStringLiteral("The COM Port NOT opened!"));
        break;
    case sio::kBadParameter:
        m_prompter.error(QStringLiteral("The Parameters error!"));
        break;
    case sio::kBadBuffer:
        m_prompter.warning(QStringLiteral("The Parameters error!"));
        break;
    default:
        break;
    }
    return false;
}

QByteArray TCommFun::SerialPoll(int port)
{
    const int waiting = m_library.sio_iqueue(port);
    // A zero or negative count returns an empty array without calling sio_read.
    if (waiting <= 0)
        return {};
    // At most one block is taken per poll: with 3000 bytes waiting, 1025 are read and 1975 stay
    // queued.
    const int wanted = std::min(waiting, kReceiveBlockSize);
    // Each read continues where the previous one stopped, so no byte that arrives between the
    // calls is overwritten; what does not fit the block stays queued for the next poll.
    int got = 0;
    while (got < wanted) {
        const int n = m_library.sio_read(port, m_receiveBlock.data() + got, wanted - got);
        // A read that yields nothing or fails ends the loop, and the bytes gathered so far are
        // returned.
        if (n <= 0)
            break;
        // Clamped so got never passes wanted, even if a read reports more than it was asked for.
        got += std::min(n, wanted - got);
    }
    // Copies the first got bytes out of the block, so the result stays valid when the next poll
    // reuses the buffer.
    return QByteArray(m_receiveBlock.data(), got);
}

bool TCommFun::SerialClose(int port)
{
    switch (m_library.sio_close(port)) {
    case sio::kOk:
        return true;
    case sio::kBadPort:
        m_prompter.warning(QStringLiteral("Close the COM port Fail or The COM Port Not exist!"));
        break;
    case sio::kWin32Fail:
        m_prompter.warning(kWin32Fail);
        break;
    default:
        break;
    }
    return false;
}

int TCommFun::HexDigitValue(QStringView text)
{
    return Conversions::HexDigitValue(text);
}

int TCommFun::HexPairToByte(QStringView text)
{
    return Conversions::HexPairToByte(text);
}

QByteArray TCommFun::HexToBytes(QStringView hex)
{
    return Conversions::HexToBytes(hex);
}

QString TCommFun::BytesToHex(QByteArrayView bytes, bool spaced)
{
    return Conversions::BytesToHex(bytes, spaced);
}

qint32 TCommFun::HexToInt(QStringView hex)
{
    return Conversions::HexToInt(hex);
}

qint32 TCommFun::IntPower(qint32 base, qint32 exponent)
{
    return Conversions::IntPower(base, exponent);
}

QString TCommFun::BitsToHexByte(QStringView bits)
{
    return Conversions::BitsToHexByte(bits);
}

QString TCommFun::IntToBits(qint32 value, int width)
{
    return Conversions::IntToBits(value, width);
}

QString TCommFun::SumChecksumHex(QStringView hex)
{
    return Conversions::SumChecksumHex(hex);
}
