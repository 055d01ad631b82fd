#pragma once
// PtySimulator: a simulated device on a pseudo-terminal. The tool opens the slave side as its
// serial port; the simulator reads the master side, feeds the device and writes its answers.

#include "DeviceSimulator.h"
#include "ReplyQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace dtusim {

class PtySimulator : public QObject
{
    Q_OBJECT

public:
    // Bytes the tool does not read are kept up to this much; older ones are dropped, as a serial
    // line loses what nobody receives.
    static constexpr qsizetype kMaxUnread = 64 * 1024;

    explicit PtySimulator(QObject* parent = nullptr);
    ~PtySimulator() override;
    PtySimulator(const PtySimulator&) = delete;
    PtySimulator& operator=(const PtySimulator&) = delete;

    [[nodiscard]] bool isOpen() const { return m_master >= 0; }
    [[nodiscard]] const QString& errorString() const { return m_error; }
    // The device the tool opens, such as /dev/pts/4.
    [[nodiscard]] const QString& slavePath() const { return m_slavePath; }

    [[nodiscard]] DeviceSimulator& device() { return m_device; }

Q_SIGNALS:
    // One piece as it went onto the line.
    void wrote(const QByteArray& piece);

private:
    void readMaster();
    void writeMaster(const QByteArray& bytes);
    void flushUnwritten();

    DeviceSimulator m_device;
    ReplyQueue m_queue;
    int m_master = -1;
    int m_slave = -1; // held open so the pair survives while the tool closes and reopens its port
    QString m_slavePath;
    QString m_error;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_unwritten;
};

} // namespace dtusim
