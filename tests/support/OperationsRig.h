#pragma once
// OperationsRig: the read, set, restore and restart operations with everything around them in
// memory: the serial port session on the fake library (COM1 open), a network link that records
// its frames (the road follows state.Link), and the wait for the answer on a fake clock.

#include "FakeClock.h"
#include "FakeNetwork.h"
#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "StateLink.h"
#include "core/GlobleVar.h"
#include "protocol/ParameterOperations.h"
#include "protocol/ReplyWatch.h"
#include "serial/SerialPortSession.h"

#include <utility>

struct OperationsRig
{
    // english: the form as the English interface shows it.
    explicit OperationsRig(bool english)
        : OperationsRig(MemoryForm(english))
    {}
    // form: a copy of a window made once (a fuzz target makes a rig for every input).
    explicit OperationsRig(MemoryForm window)
        : form(std::move(window))
    {
        state.PortOpened = lib.sio_open(1) == sio::kOk;
    }
    [[nodiscard]] QString panel() const { return feedback.panels[size_t(StatusPanel::Operation)]; }

    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    ProgramState state;
    MemoryForm form;
    SerialPortSession serial{state, lib, feedback};
    FakeLink network;
    StateLink link{state, serial, network};
    FakeClock clock;
    ReplyWatch watch{state, feedback, clock};
    ParameterOperations ops{state, form, feedback, link, serial, watch};
};
