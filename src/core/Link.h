#pragma once
// Link: the road frames take to the device: the serial port, or the relay connection of the
// network. The road is chosen once, from the settings; an operation hands its frame to "the link"
// and asks its kind only to build the frame of that road.

#include <QByteArray>

// The settings' "Com" and "Network" (Network/CommunicationType); any other text is "Com".
enum class LinkKind
{
    Com,
    Network,
};

class ILink
{
public:
    virtual ~ILink() = default;

    [[nodiscard]] virtual LinkKind kind() const = 0;
    // Sends one frame as it is. False when it did not go out (a serial port that is not open);
    // the link has told the user why.
    virtual bool send(const QByteArray& frame) = 0;
    // Opens and closes the road with the settings chosen for it, telling the user the outcome.
    virtual void open() = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
};
