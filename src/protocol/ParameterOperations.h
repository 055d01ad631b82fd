#pragma once
// ParameterOperations: the handlers behind the Set, Read, restore and restart buttons. Each
// records the current operation, runs the group's checks, builds one frame, shows its progress
// text and sends it over the link of the program state; none waits for the answer, which comes
// back through the reply dispatcher.

#include "core/Link.h"
#include "core/NetworkIo.h"
#include "params/DeviceFileDifferences.h"
#include "protocol/SetVerification.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class IFeedback;
class IFormView;
class ReplyWatch;
struct ProgramState;

namespace ParameterFields {
struct FieldSet;
}

class ParameterOperations final : public INetworkIo
{
public:
    // The fixed password that guards the network operations and every restore.
    static inline const QString kNetworkPassword = QStringLiteral("Harrowen");

    // link: the road of the settings, which the DTU operations take. serial: the serial link,
    // which the SMS modem's operations take whatever the road. watch: the wait for the answer
    // that every operation except the SMS modem's restart starts once its request went out.
    ParameterOperations(ProgramState& state, IFormView& form, IFeedback& feedback, ILink& link,
                        ILink& serial, ReplyWatch& watch);

    // DTU work mode, groups 1..7 (SpeedButton4, 6, 7, 16, 18, 19, 22).
    void SetGroup(int group);
    // The checks of a set without the set: false (and a warning shown) when it would be refused.
    [[nodiscard]] bool CheckGroup(int group);
    void ReadAll();           // SpeedButton9, N12
    void ReadBackupNumbers(); // SpeedButton20
    void ReadIoAlarm();       // SpeedButton21
    void Restore();           // N11
    void Restart();           // SpeedButton3, 8, 10, 23

    // SMS modem work mode: always over the serial port, no checks, no password.
    void SetSmsModemGroup(int group); // SpeedButton11, 14, 15
    void RestartSmsModem();           // SpeedButton12

    // The network dialog's IO test: only over the network, no password.
    void SetIo(int outputs) override;
    void ReadIo() override;

    // Verify after set: once the device has accepted a set, its group is read back without
    // touching the fields. False when there is nothing to verify or the request could not go out.
    bool ReadBack();
    [[nodiscard]] SetVerification& verification() { return m_verification; }
    // The parameters as the device gave them in the last read, for a file loaded afterwards.
    [[nodiscard]] DeviceFileDifferences& lastRead() { return m_lastRead; }

    struct Texts
    {
        const char* en;
        const char* cn;
    };
    struct ReadRow
    {
        const ParameterFields::FieldSet& (*fields)(); // emptied before the read is sent
        quint8 command;
        int group;
        Texts serial;
        Texts network;
    };

private:
    [[nodiscard]] QString text(const Texts& texts) const;
    [[nodiscard]] bool passwordAccepted(const QString& titleEn, const QString& promptEn);
    // The records of a set, or nothing when a value cannot travel (the user has been told).
    [[nodiscard]] std::optional<QByteArray> recordsToSet(int group, LinkKind link);
    // Shows the status and hands the frame to the link; true when it went out.
    bool send(ILink& link, quint8 command, int group, const QByteArray& records,
              const QString& status);
    void read(const ReadRow& row);
    // The group's records when its checks pass; a warning names the first that does not.
    [[nodiscard]] std::optional<QByteArray> checkedRecords(int group);
    // The wait for the answer to what went out on this link.
    void watch(const ILink& link, std::function<void()> undo = {});

    ProgramState& m_state;
    IFormView& m_form;
    IFeedback& m_feedback;
    ILink& m_link;
    ILink& m_serial;
    ReplyWatch& m_watch;
    SetVerification m_verification;
    DeviceFileDifferences m_lastRead;
};
