#pragma once
// ModeSwitch: SwitchMode, the explicit switch of a DTU between setting mode and work mode
// (7B 99 00 01 mm 7C, mm 00 setting mode, 01 work mode). Always over the serial port.

#include <QByteArray>

class IFeedback;
class ReplyWatch;
struct ProgramState;

[[nodiscard]] QByteArray ModeSwitchFrame(int mode);
// Sends the switch and waits for its answer with the watch.
void SwitchMode(ProgramState& state, IFeedback& feedback, ReplyWatch& watch, int mode);
