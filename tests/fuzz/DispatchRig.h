#pragma once
// DispatchRig: the reply dispatcher with everything it reaches in memory: the operations, the
// search, the SMS page and the network dialog's IO view, on the fake serial library (COM1 open)
// and a network link that records its frames.

#include "OperationsRig.h"
#include "core/Receiving.h"
#include "core/ReplySink.h"
#include "protocol/DeviceSearch.h"
#include "protocol/ReplyDispatcher.h"
#include "sms/SmsSender.h"

#include <QTimer>

class FuzzReceiving final : public IReceiving
{
public:
    void start() override { m_on = true; }
    void stop() override { m_on = false; }
    [[nodiscard]] bool isActive() const override { return m_on; }

private:
    bool m_on = false;
};

struct DispatchRig : OperationsRig, IReplySink
{
    explicit DispatchRig(bool english)
        : OperationsRig(window(english))
    {
        state.Language = QLatin1String(english ? "EN" : "CN");
        receiving.start();
    }

    // The window of a language, made once: copies share it until they change a control.
    static const MemoryForm& window(bool english)
    {
        static const MemoryForm cn(false);
        static const MemoryForm en(true);
        return english ? en : cn;
    }

    void DispatchReply(const QByteArray& block) override { dispatcher.DispatchReply(block); }

    FuzzReceiving receiving;
    QTimer loop;
    QTimer step;
    FakeNetworkView networkIo;
    DeviceSearch search{state, form, feedback, loop, serial};
    SmsSender sms{state, form, feedback, serial, step};
    ReplyDispatcher dispatcher{
        {state, form, feedback, receiving, search, ops, serial, networkIo, sms, watch}};
};
