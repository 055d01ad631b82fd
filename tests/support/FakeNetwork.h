#pragma once
// FakeNetwork: a link that records the frames handed to it, and the network dialog's IO view.

#include "core/Link.h"
#include "core/NetworkIoView.h"

#include <QByteArray>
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

class FakeNetworkIoView final : public INetworkIoView
{
public:
    void setPinLevel(int pin, int level) override { levels[pin] = level; }
    void appendLog(const QString& line) override { log << line; }
    std::map<int, int> levels;
    QStringList log;
};
