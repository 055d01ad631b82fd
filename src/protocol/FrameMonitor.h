#pragma once
// FrameMonitor: the frames of the session for the frame monitor panel, as a table model: every
// frame sent and every block received on either road, with its time, direction, road, length,
// hex and a line in words (FrameDescriber). It keeps at least the last 10,000 of them in a ring,
// the oldest dropped, and filters them by direction and road.
//
// The roads call it on their own path (a write, a received block): it only takes a shared copy
// of the bytes and goes. The views hear of new frames a tenth of a second after the first of
// them, all that came in the meantime at once, and a row is put into words only when a view
// shows it.

#include "core/FrameTap.h"
#include "protocol/FrameDescriber.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>
#include <deque>
#include <optional>
#include <vector>

class IClock;
class IPrompter;
struct ProgramState;

class FrameMonitor final : public QAbstractTableModel, public IFrameTap
{
    Q_OBJECT
public:
    static constexpr int kCapacity = 10'000;
    // Beyond the capacity, up to this many more are kept until the oldest go all at once: a view
    // pays for each removal in proportion to its rows (its header walks them), so it gets one
    // removal per thousand frames rather than one per frame.
    static constexpr int kSlack = 1'000;
    // A device that streams without pauses sends blocks of up to 64 KiB: the bytes kept are
    // bounded too, the oldest frames going first.
    static constexpr qsizetype kByteBudget = 32 * 1024 * 1024;
    // A cell shows at most this many bytes of hex; the copy and the saved session have them all.
    static constexpr qsizetype kShownHexBytes = 256;
    // The views hear of new frames this long after the first of them, all that came meanwhile at
    // once: a view pays for an insertion in proportion to its rows, so a stream of small frames
    // costs it ten insertions a second rather than one per frame.
    static constexpr int kFlushDelayMs = 100;

    enum class Column
    {
        Time,
        Direction,
        Road,
        Length,
        Hex,
        Decoded,
    };
    static constexpr int kColumnCount = 6;
    // True for a row whose frame is cut or carries a bad sum.
    static constexpr int kFlawedRole = Qt::UserRole + 1;

    struct Frame
    {
        qint32 msecsOfDay = 0;
        FrameDirection direction = FrameDirection::Send;
        FrameRoad road = FrameRoad::Serial;
        int port = 0;
        int deviceKind = 0;
        QByteArray bytes;
    };

    FrameMonitor(const ProgramState& state, const IClock& clock, QObject* parent = nullptr);

    // IFrameTap
    void frame(FrameDirection direction, FrameRoad road, int port,
               const QByteArray& bytes) override;

    // Tells the views of the frames that came since the last time; its timer calls it, the tests
    // and the benchmark may call it themselves.
    [[nodiscard]] bool flushPending() const { return m_flushTimer.isActive(); }
    void flush();

    // Nothing: every direction, every road.
    void setDirectionFilter(std::optional<FrameDirection> direction);
    void setRoadFilter(std::optional<FrameRoad> road);
    [[nodiscard]] std::optional<FrameDirection> directionFilter() const { return m_direction; }
    [[nodiscard]] std::optional<FrameRoad> roadFilter() const { return m_road; }

    void clear();
    // The window's language changed: headers and lines are made again in it.
    void languageChanged();

    // Frames kept, whatever the filters show (the ones not yet told to the views included).
    [[nodiscard]] qsizetype frameCount() const;
    // The frame of a row shown.
    [[nodiscard]] const Frame& frameAt(int row) const;
    [[nodiscard]] FrameDescriber::Description description(int row) const;

    // Rows as text: one line each, the columns separated by tabs, hex and words complete.
    [[nodiscard]] QString rowsText(QList<int> rows) const;
    // The column names and every frame kept, oldest first, as rowsText gives them.
    [[nodiscard]] QString sessionText() const;
    // Asks for a file and writes the session into it (UTF-8, CRLF); false when the user gave no
    // name. A file that cannot be written throws OperationError ("Unable to write to ...") for
    // the handler's error box, and an old file of that name stays whole.
    bool saveSession(IPrompter& prompter, const QString& dir);

    // QAbstractTableModel
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    struct Kept
    {
        Frame frame;
        // The line in words, made when first asked for, in the language it was made in.
        mutable QString decoded;
        mutable bool flawed = false;
        mutable int decodedIn = -1; // -1 none, 0 Chinese, 1 English
    };

    [[nodiscard]] bool shown(const Frame& frame) const;
    [[nodiscard]] bool filtered() const { return m_direction || m_road; }
    [[nodiscard]] const Kept& kept(qsizetype index) const; // 0: the oldest
    [[nodiscard]] const Kept& keptForRow(int row) const;
    [[nodiscard]] const Kept& described(const Kept& kept) const;
    [[nodiscard]] QString cell(const Kept& kept, Column column, bool complete) const;
    [[nodiscard]] QString lineOf(const Kept& kept) const;
    [[nodiscard]] bool english() const;
    void dropOldest(qsizetype count);
    void rebuildShown();

    const ProgramState& m_state;
    const IClock& m_clock;

    // The ring: m_count frames from slot m_head on; m_firstSeq numbers the oldest.
    std::vector<Kept> m_ring;
    qsizetype m_head = 0;
    qsizetype m_count = 0;
    qsizetype m_bytes = 0;
    quint64 m_firstSeq = 0;

    // Frames not yet told to the views.
    std::deque<Frame> m_pending;
    qsizetype m_pendingBytes = 0;
    QTimer m_flushTimer; // runs only while frames wait

    std::optional<FrameDirection> m_direction;
    std::optional<FrameRoad> m_road;
    // With a filter: the sequence numbers of the frames shown, oldest first.
    std::deque<quint64> m_shown;
};
