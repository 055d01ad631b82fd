#pragma once
// NetworkView: what the network settings and test dialog shows of the network side, also while it
// is hidden: its log, the receive lamp and last-receive field, the Connect and DisCon buttons, and
// the four IO level lists that the network's IO replies set.

#include <QDateTime>
#include <QString>

class INetworkView
{
public:
    virtual ~INetworkView() = default;

    // Pin 5 or 8 (outputs), 6 or 10 (inputs); level 0 low, 1 high.
    virtual void setPinLevel(int pin, int level) = 0;

    virtual void appendLog(const QString& line) = 0;
    [[nodiscard]] virtual int logLineCount() const = 0;
    virtual void clearLog() = 0;

    // Data came in: the lamp turns green (and stays so), the field shows when.
    virtual void showReceived(const QDateTime& when) = 0;
    // Connect is disabled and DisCon enabled while connected, the other way round otherwise.
    virtual void showConnected(bool connected) = 0;
};

// Stands in where there is no network dialog (yet): what would be shown there is not kept.
class NullNetworkView final : public INetworkView
{
public:
    void setPinLevel(int, int) override {}
    void appendLog(const QString&) override {}
    [[nodiscard]] int logLineCount() const override { return 0; }
    void clearLog() override {}
    void showReceived(const QDateTime&) override {}
    void showConnected(bool) override {}
};
