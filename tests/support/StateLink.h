#pragma once
// StateLink: the link of the program state's road, looked up at each call. The tool chooses its
// link once, from the settings; a test fixture switches the road between its cases with it.

#include "core/GlobleVar.h"
#include "core/Link.h"

class StateLink final : public ILink
{
public:
    StateLink(const ProgramState& state, ILink& serial, ILink& network)
        : m_state(state)
        , m_serial(serial)
        , m_network(network)
    {}
    [[nodiscard]] LinkKind kind() const override { return m_state.Link; }
    bool send(const QByteArray& frame) override { return road().send(frame); }
    void open() override { road().open(); }
    void close() override { road().close(); }
    [[nodiscard]] bool isOpen() const override
    {
        return m_state.isNetwork() ? m_network.isOpen() : m_serial.isOpen();
    }

private:
    ILink& road() { return m_state.isNetwork() ? m_network : m_serial; }

    const ProgramState& m_state;
    ILink& m_serial;
    ILink& m_network;
};
