#pragma once
// commfunction: TCommFun, the serial utility of the tool. It wraps the serial library calls with
// the tool's messages and carries the hex, bit-string and checksum conversions every frame uses.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

class IPrompter;
class ISerialLibrary;
struct ProgramState;

class TCommFun
{
public:
    static constexpr int kReceiveBlockSize = 1025;

    TCommFun(ISerialLibrary& library, IPrompter& prompter);

    // Serial operations; failures with a known code show an English warning or error box.
    [[nodiscard]] bool SerialOpen(int port);
    void SerialConfigure(int port, int baudCode, int parityCode, int stopBitsCode, int dataBitsCode);
    [[nodiscard]] bool SerialWrite(int port, const QByteArray& bytes, int count);
    // The bytes received since the last poll, in order; empty (and no allocation) when none wait.
    [[nodiscard]] QByteArray SerialPoll(int port);
    [[nodiscard]] bool SerialClose(int port);

    // Conversions. Invalid digits never fail: they read as 0.
    [[nodiscard]] static int HexDigitValue(QStringView text);
    // One hex digit of either case: 0..15, or -1 for any other character. Inline: the decoders
    // call it for every digit of a reply.
    [[nodiscard]] static int HexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        return -1;
    }
    [[nodiscard]] static int HexPairToByte(QStringView text);
    [[nodiscard]] static QByteArray HexToBytes(QStringView hex);
    [[nodiscard]] static QString BytesToHex(QByteArrayView bytes, bool spaced = false);
    [[nodiscard]] static qint32 HexToInt(QStringView hex);
    [[nodiscard]] static qint32 IntPower(qint32 base, qint32 exponent);
    [[nodiscard]] static QString BitsToHexByte(QStringView bits);
    [[nodiscard]] static QString IntToBits(qint32 value, int width);
    [[nodiscard]] static QString SumChecksumHex(QStringView hex);

private:
    ISerialLibrary& m_library;
    IPrompter& m_prompter;
    std::array<char, kReceiveBlockSize> m_receiveBlock{};
};

// Writes one frame to the port of the program state through its CommFun; never retries, never
// waits for the answer.
[[nodiscard]] bool SendSerialFrame(ProgramState& state, const QByteArray& frame);
