#pragma once
// commfunction: TCommFun, the serial utility of the tool. It wraps the serial library calls with
// the tool's messages and carries the hex, bit-string and checksum conversions every frame uses.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>

class IPrompter;
class ISerialLibrary;

class TCommFun
{
public:
    static constexpr int kReceiveBlockSize = 1025;

    TCommFun(ISerialLibrary& library, IPrompter& prompter);

    // Serial operations; failures with a known code show an English warning or error box.
    [[nodiscard]] bool SerialOpen(int port);
    void SerialConfigure(int port, int baudCode, int parityCode, int stopBitsCode,
                         int dataBitsCode);
    [[nodiscard]] bool SerialWrite(int port, const QByteArray& bytes, int count);
    // The bytes received since the last poll, in order; empty (and no allocation) when none wait.
    [[nodiscard]] QByteArray SerialPoll(int port);
    [[nodiscard]] bool SerialClose(int port);

    // The conversions of the utility, as the tool has always called them; they are those of
    // core/Conversions, which the protocol code uses directly.
    [[nodiscard]] static int HexDigitValue(QStringView text);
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
