#pragma once
// FakePortControl: records what the tool asks of the port dialog, and opens or closes the port
// of the fake serial library the way the dialog would.

#include "app/GlobleVar.h"
#include "serial/PortControl.h"
#include "serial/commfunction.h"

#include <QStringList>
#include <array>

class FakePortControl final : public IPortControl
{
public:
    explicit FakePortControl(ProgramState& state)
        : m_state(state)
    {}

    void selectLineSettings(int baud, int dataBits, int stopBits, int parity) override
    {
        selected = {baud, dataBits, stopBits, parity};
        calls << QStringLiteral("select");
    }
    void Open() override
    {
        calls << QStringLiteral("Open");
        m_state.PortOpened = m_state.CommFun && m_state.CommFun->SerialOpen(m_state.PortNumber);
    }
    void Close() override
    {
        calls << QStringLiteral("Close");
        if (m_state.CommFun)
            (void)m_state.CommFun->SerialClose(m_state.PortNumber);
    }

    std::array<int, 4> selected{-1, -1, -1, -1};
    QStringList calls;

private:
    ProgramState& m_state;
};
