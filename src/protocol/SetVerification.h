#pragma once
// SetVerification: the read-back after a set. The set's records are kept when they go out; once
// the device has accepted them and its parameters have been read back, both are decoded the same
// way and compared field by field, so a difference is told in the words of the window (the
// field's caption, the list's entry) whatever the records look like on the wire.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

class IFeedback;

class SetVerification
{
public:
    struct Difference
    {
        QString field; // its caption in the interface's language
        QString sent;
        QString readBack;
    };

    // A set of one group went out (smsModemRecords: in the SMS modem's tags).
    void expect(int group, QByteArray records, bool smsModemRecords);
    [[nodiscard]] bool pending() const { return m_group > 0; }
    [[nodiscard]] int group() const { return m_group; }
    void clear() { m_group = 0; }

    // Compares the records of the read-back reply (hex digits) with what was sent, and ends the
    // verification. feedback: where the decoders' own log lines go.
    [[nodiscard]] QList<Difference> compare(QStringView readBackHex, bool english,
                                            IFeedback& feedback);

private:
    int m_group = 0;
    QByteArray m_records;
    bool m_smsModem = false;
};
