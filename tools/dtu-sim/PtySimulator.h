#pragma once
// PtySimulator: a simulated device on a pseudo-terminal. The tool opens the slave side as its
// serial port; the simulator reads the master side, feeds the device and writes its answers.
//
// The line can be pulled out and plugged in again as a USB serial adapter is: hangUp() closes the
// pair, so the tool's open port is hung up and its device node disappears, and comeBack() opens a
// new pair. The device behind the line keeps running meanwhile. A stable path (a symbolic link,
// as /dev/serial/by-id/... is for an adapter) follows the line across these.

#include "DeviceSimulator.h"
#include "ReplyQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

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

    // False while hung up, and when the pseudo-terminal could not be opened.
    [[nodiscard]] bool isOpen() const { return m_master >= 0; }
    [[nodiscard]] bool isHungUp() const { return m_hungUp; }
    [[nodiscard]] const QString& errorString() const { return m_error; }
    // The device the tool opens, such as /dev/pts/4; a new one after each comeBack().
    [[nodiscard]] const QString& slavePath() const { return m_slavePath; }

    // Makes path (made absolute) a symbolic link to the slave device, now and after every
    // comeBack(), replacing a symbolic link already there; missing parent directories are made.
    // Refuses, with errorString() set, when path exists and is not a symbolic link, so a file of
    // the user's is never overwritten. The link is removed on hang-up and destruction.
    [[nodiscard]] bool setStablePath(const QString& path);
    // Empty when no stable path was set.
    [[nodiscard]] const QString& stablePath() const { return m_stablePath; }

    // The line goes away as when the adapter is pulled out: the tool's open port is hung up,
    // unsent bytes are lost and the stable link disappears. The device keeps its state. Also
    // cancels a return that hangUpFor() scheduled.
    void hangUp();
    // The line is plugged in again on a new pseudo-terminal. False, with errorString() set, when
    // it cannot be opened or the stable link cannot be made (the line is up all the same then).
    bool comeBack();
    // Hangs up now and comes back after ms.
    void hangUpFor(int ms);
    [[nodiscard]] bool isComeBackScheduled() const { return m_comeBackTimer.isActive(); }

    [[nodiscard]] DeviceSimulator& device() { return m_device; }

Q_SIGNALS:
    // One piece as it went onto the line.
    void wrote(const QByteArray& piece);
    // One piece the device sent while the line was hung up: nobody received it.
    void lost(const QByteArray& piece);
    // After hangUp() and comeBack(): isOpen(), slavePath() and the link have changed.
    void lineChanged();

private:
    [[nodiscard]] bool openLine();
    void closeLine();
    [[nodiscard]] bool makeLink();
    void removeLinkIfOurs();
    void readMaster();
    void writeMaster(const QByteArray& bytes);
    void flushUnwritten();

    DeviceSimulator m_device;
    ReplyQueue m_queue;
    int m_master = -1;
    int m_slave = -1; // held open so the pair survives while the tool closes and reopens its port
    bool m_hungUp = false;
    QString m_slavePath;
    QString m_stablePath;
    QString m_error;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_unwritten;
    QTimer m_comeBackTimer;
};

} // namespace dtusim
