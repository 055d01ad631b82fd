#pragma once
// RelayKnobs: what a test or the person at the simulator's console can change about the relay
// server and the DTU behind it: the faults a network link shows, and the DTU's input levels.

#include <QtGlobal>

namespace dtusim {

struct RelayKnobs
{
    // Every TCP connection is closed as soon as it is accepted. UDP has no connection to refuse:
    // datagrams are still answered.
    bool refuseConnections = false;
    // A TCP connection is closed once it has carried this many messages (the answer to the last
    // one goes out first); 0 never. Counted per connection, so every new one is dropped again.
    int dropAfterMessages = 0;
    // Every answer on TCP is written in two pieces, splitGapMs apart.
    bool splitAnswers = false;
    int splitGapMs = 50;
    // Nothing is sent back at all; the relay still forwards, and the DTU still acts, as if the
    // answers were lost on the way.
    bool silent = false;
    // The DTU has no link to the relay: the online check says 00, commands are not forwarded.
    bool offline = false;
    // The heartbeat answer carries an ID other than the heartbeat's, as a relay mixing up its
    // clients would.
    bool wrongHeartbeatId = false;
    // The levels the DTU reads on its two inputs: 0 low, 1 high.
    quint8 inputPin6 = 0;
    quint8 inputPin10 = 0;
};

} // namespace dtusim
