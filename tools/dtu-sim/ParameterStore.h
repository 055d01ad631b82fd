#pragma once
// ParameterStore: the parameters a simulated device holds, keyed by tag, with its factory values;
// it answers reads with records and takes the records of a set, refusing malformed ones whole.

#include "SimKnobs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <map>
#include <optional>

namespace dtusim {

class ParameterStore
{
public:
    static constexpr qsizetype kMaxValueLength = 255; // one length byte per record
    static constexpr qsizetype kMaxPayload = 0xFFFF;  // two length bytes per frame

    explicit ParameterStore(DeviceKind kind);

    [[nodiscard]] DeviceKind kind() const { return m_kind; }

    void restoreFactoryDefaults();

    // Every record held, in the device's fixed order.
    [[nodiscard]] QByteArray readAll() const;
    // The records of the listed tags, in the order asked; tags the device does not hold are left
    // out.
    [[nodiscard]] QByteArray read(QByteArrayView tags) const;

    struct SetResult
    {
        bool accepted = false;
        QString problem; // why a set was refused, for the console
    };
    // Stores every record of a set payload, or none of them when one is malformed: a record that
    // runs past the payload, or a length that its tag's fixed width does not allow. Tags the
    // device does not know, and values it measures itself, are passed over.
    [[nodiscard]] SetResult apply(QByteArrayView records);

    [[nodiscard]] std::optional<QByteArray> value(quint8 tag) const;
    // For tests and the console: holds any tag; false for a value no record can carry.
    bool setValue(quint8 tag, const QByteArray& value);
    void remove(quint8 tag);
    // Keeps a value other than the one it was sent: the lowest bit of the last byte of the
    // tag's value turns over (a digit becomes its neighbour). Nothing for a tag not held.
    void alter(quint8 tag);
    // The tags held, in read-all order.
    [[nodiscard]] QList<quint8> tags() const;

private:
    [[nodiscard]] int rank(quint8 tag) const;
    static void appendRecord(QByteArray& out, quint8 tag, const QByteArray& value);

    DeviceKind m_kind;
    std::map<quint8, QByteArray> m_values;
};

} // namespace dtusim
