#pragma once
// ModeSwitch: SwitchMode, the explicit switch of a DTU between setting mode and work mode
// (7B 99 00 01 mm 7C, mm 00 setting mode, 01 work mode). Always over the serial port.

#include <QByteArray>

class IFeedback;
class ILink;
class ReplyWatch;
struct ProgramState;

[[nodiscard]] QByteArray ModeSwitchFrame(int mode);
// Sends the switch over the serial link, whatever the road of the settings, and waits for its
// answer with the watch.
void SwitchMode(ProgramState& state, IFeedback& feedback, ILink& serial, ReplyWatch& watch,
                int mode);
