/*
 * Turns the timed-switch page into the eight-byte C0 record and back. Encode reads the two switch
 * choices through SwitchByte, each picker as hour, minute and second bytes, and the address choice
 * as its position plus one. Apply reverses each piece, but only for the bytes actually present, so
 * a short value leaves the later fields alone. FieldNames lists the same page fields that Encode
 * and Apply use.
 */
#include "params/TimedSwitchRecord.h"

#include "core/Choices.h"
#include "core/FormView.h"

#include <QTime>

namespace TimedSwitchRecord {

namespace {

// Designer names of the page's widgets; Encode, Apply and FieldNames must agree on them.
const QString kPowerOn = QStringLiteral("ComboBox27");
const QString kPowerOnTime = QStringLiteral("DateTimePicker1");
const QString kPowerOff = QStringLiteral("ComboBox28");
const QString kPowerOffTime = QStringLiteral("DateTimePicker2");
const QString kAddress = QStringLiteral("ComboBox29");

void appendTime(QByteArray& bytes, const QTime& time)
{
    // A picker always holds a time; an invalid one still gives three well-formed bytes.
    const QTime t = time.isValid() ? time : QTime(0, 0);
    bytes.append(char(t.hour()));
    bytes.append(char(t.minute()));
    bytes.append(char(t.second()));
}

// Reads three bytes starting at first, with no bounds check of its own, so the caller must make
// sure the value holds first + 3 bytes. Example: 17 3B 00 gives 23:59:00, while 18 00 00 gives
// nothing.
std::optional<QTime> timeOfDay(QByteArrayView value, int first)
{
    const int h = quint8(value[first]);
    const int m = quint8(value[first + 1]);
    const int s = quint8(value[first + 2]);
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QTime(h, m, s);
}

} // namespace

quint8 SwitchByte(int powerOnIndex, int powerOffIndex)
{
    if (powerOnIndex < 0 || powerOffIndex < 0)
        return 0x00;
    quint8 bits = 0;
    // Example: power-on disabled and power-off enabled sets only bit 1, giving 0x02; both disabled
    // gives 0x03.
    if (powerOffIndex == Choices::kTimedSwitchDisabled)
        bits |= 0x01;
    if (powerOnIndex == Choices::kTimedSwitchDisabled)
        bits |= 0x02;
    return bits;
}

QByteArray Encode(const IFormView& form)
{
    QByteArray record;
    record.reserve(2 + kValueLength);
    record.append(char(kTag));
    record.append(char(kValueLength));
    record.append(char(SwitchByte(form.itemIndex(kPowerOn), form.itemIndex(kPowerOff))));
    appendTime(record, form.time(kPowerOnTime));
    appendTime(record, form.time(kPowerOffTime));
    // No selection is position -1, so it is sent as 0; Apply turns a received 0 back into -1.
    record.append(char(quint8(form.itemIndex(kAddress) + 1)));
    return record;
}

void Apply(IFormView& form, QByteArrayView value)
{
    if (value.size() >= 1) {
        const quint8 bits = quint8(value[0]);
        if (bits <= 0x03) {
            const auto state = [](bool disabled) {
                return disabled ? Choices::kTimedSwitchDisabled : Choices::kTimedSwitchEnabled;
            };
            form.setItemIndex(kPowerOn, state(bits & 0x02));
            form.setItemIndex(kPowerOff, state(bits & 0x01));
        }
    }
    if (value.size() >= 4) {
        if (const auto t = timeOfDay(value, 1))
            form.setTime(kPowerOnTime, *t);
    }
    if (value.size() >= 7) {
        if (const auto t = timeOfDay(value, 4))
            form.setTime(kPowerOffTime, *t);
    }
    if (value.size() >= 8)
        form.setItemIndex(kAddress, int(quint8(value[7])) - 1);
}

QStringList FieldNames()
{
    return {kPowerOn, kPowerOnTime, kPowerOff, kPowerOffTime, kAddress};
}

} // namespace TimedSwitchRecord
