#pragma once
// ReplyDispatcher: DispatchReply, the one entry for every block received, from the serial line or
// from the network. It recognises the reply by its first bytes, the operation in progress and the
// work mode, tells the user the outcome, enables what the outcome makes usable, hands parameter
// records to the decoders, and starts the follow-ups (restart after a set, reopening the port
// after an SMS modem changed its line settings).

#include <QByteArray>
#include <QString>

class DeviceSearch;
class IFeedback;
class IFormView;
class INetworkView;
class ISmsReplyHandler;
class ParameterOperations;
class ReplyWatch;
class IReceiving;
class SerialPortSession;
struct ProgramState;

class ReplyDispatcher
{
public:
    struct Context
    {
        ProgramState& state;
        IFormView& form;
        IFeedback& feedback;
        IReceiving& receiving; // the serial receive path
        DeviceSearch& search;
        ParameterOperations& operations;
        SerialPortSession& port; // reopened with the SMS modem's new line settings
        INetworkView& networkIo; // the network dialog's IO levels and log
        ISmsReplyHandler& sms;   // blocks that arrive outside the device operations
        ReplyWatch& watch;       // the wait for an answer, which any block ends
    };

    explicit ReplyDispatcher(Context context);

    void DispatchReply(const QByteArray& block);

private:
    void dtuBranch(const QByteArray& block, QString hex);
    void dtuSerialReply(const QString& code, const QString& hex);
    void dtuNetworkReply(const QString& code, const QString& hex);
    void smsModemBranch(QString hex);
    void searchAnswered(const QString& hex, bool smsModem);
    void setAccepted(const QString& question, const QString& restarted, const QString& setDone);
    void parametersRead(bool alsoLog);
    // The read-back of a verified set has come: the differences, then the restart question.
    void verified(const QString& records);
    void pinReport(int pin, int value);
    void status(const QString& en, const QString& cn);
    void enable(std::initializer_list<const char*> names);
    [[nodiscard]] QString pick(const QString& en, const QString& cn) const;

    Context m;
    QString m_restartQuestion; // asked once the read-back of a verified set is compared
};
