#pragma once
// Pty: a pseudo-terminal pair for tests of the real serial layer. The test holds the master side;
// the slave path is what the tool opens as its COM port.

#include <QByteArray>
#include <QString>

class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    [[nodiscard]] bool ok() const { return m_master >= 0; }
    [[nodiscard]] const QString& slavePath() const { return m_slavePath; }

    void write(const QByteArray& bytes);
    // What has arrived at the master so far, without waiting.
    [[nodiscard]] QByteArray readAvailable();
    // Closes both sides held here: the slave the tool has open hangs up.
    void hangUp();

private:
    int m_master = -1;
    int m_slave = -1; // kept open so the pair survives while the tool closes and reopens
    QString m_slavePath;
};
