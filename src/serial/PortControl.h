#pragma once
// PortControl: what the rest of the tool asks of the port settings dialog without showing it:
// choose line settings by list position, and run its Close and Open.

class IPortControl
{
public:
    virtual ~IPortControl() = default;
    // Positions in the dialog's lists: baud "300".."115200", data bits "5".."9",
    // stop bits "1", "1.5", "2", parity "NONE", "ODD", "EVEN", "Mark", "Space".
    virtual void selectLineSettings(int baudPosition, int dataBitsPosition, int stopBitsPosition,
                                    int parityPosition) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};
