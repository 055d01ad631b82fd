/*
 * FakeLink takes every frame: send appends it to sent and reports success, while open and close
 * only flip opened, which starts true so a link works without an open() call. FakeNetworkView
 * keeps what the dialog would show: the last level of each pin, the log lines, the times of
 * receipts and the connection flag.
 */
#pragma once
// FakeNetwork: a link that records the frames handed to it, and the network dialog's IO view.

#include "core/Link.h"
#include "core/NetworkView.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <map>

class FakeLink final : public ILink
{
public:
    explicit FakeLink(LinkKind kind = LinkKind::Network)
        : m_kind(kind)
    {}
    [[nodiscard]] LinkKind kind() const override { return m_kind; }
    bool send(const QByteArray& frame) override
    {
        sent.append(frame);
        // A send through this link never fails.
        return true;
    }
    void open() override { opened = true; }
    void close() override { opened = false; }
    [[nodiscard]] bool isOpen() const override { return opened; }

    QList<QByteArray> sent;
    bool opened = true;

private:
    LinkKind m_kind;
};

class FakeNetworkView final : public INetworkView
{
public:
    // A later level for the same pin replaces the earlier one.
    void setPinLevel(int pin, int level) override { levels[pin] = level; }
    void appendLog(const QString& line) override { log << line; }
    [[nodiscard]] int logLineCount() const override { return int(log.size()); }
    void clearLog() override { log.clear(); }
    void showReceived(const QDateTime& when) override { received << when; }
    void showConnected(bool on) override { connected = on; }

    std::map<int, int> levels;
    QStringList log;
    QList<QDateTime> received;
    bool connected = false;
};
