/*
 * Builds the frame that switches the DTU between setting and work mode and sends it over the
 * serial link, naming the operation Set and starting the reply watch only if the send succeeds.
 */
#include "protocol/ModeSwitch.h"

#include "core/Feedback.h"
#include "core/GlobleVar.h"
#include "core/Link.h"
#include "protocol/ReplyWatch.h"

QByteArray ModeSwitchFrame(int mode)
{
    QByteArray frame("\x7B\x99\x00\x01\x00\x7C", 6);
    // Only byte 4 changes: 00 for mode 0 and 01 for any other value.
    frame[4] = mode == 0 ? char(0x00) : char(0x01);
    return frame;
}

void SwitchMode(ProgramState& state, IFeedback& feedback, ILink& serial, ReplyWatch& watch,
                int mode)
{
    state.CurrentOperation = QStringLiteral("Set");
    const QByteArray frame = ModeSwitchFrame(mode);
    feedback.setStatus(StatusPanel::Operation, state.pickCn(QStringLiteral("正在转换模式......"),
                                                            QStringLiteral("Changing mode......")));
    if (serial.send(frame))
        watch.start();
}
