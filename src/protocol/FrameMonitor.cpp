/*
 * Keeps the session's frames as a table model. frame() queues each frame, with its time and the
 * work mode of that moment, as a shared copy; a single-shot timer then calls flush(). flush()
 * first drops the oldest kept frames to make room, then moves the whole queue into a fixed ring of
 * slots and inserts the new rows in one step. Frames carry consecutive sequence numbers from
 * m_firstSeq on. With a direction or road filter, m_shown holds the numbers of the rows shown, and
 * keptForRow maps a row through it. The line in words is made only when asked for and cached per
 * language; cells, copied rows and the saved session all read the same cells.
 */
#include "protocol/FrameMonitor.h"

#include "core/Clock.h"
#include "core/Conversions.h"
#include "core/GlobleVar.h"
#include "core/Prompter.h"
#include "store/FileReplacement.h"

#include <QTime>
#include <algorithm>

namespace {

// The ring has a slot for each of the capacity plus the slack, so up to 11,000 frames sit in it
// before flush cuts them back to 10,000 in one removal.
constexpr qsizetype kRingSize = FrameMonitor::kCapacity + FrameMonitor::kSlack;

// A cell shows this much of a long line; the tooltip a little more; the copy all of it.
constexpr qsizetype kShownTextChars = 1000;
// Only the Hex and Decoded columns have a tooltip, so this bounds a hex line and a line in words
// alike.
constexpr qsizetype kTooltipChars = 2000;

// A column name in both languages, picked by text().
struct Caption
{
    const char* en;
    const char* cn;
};

// Same order as the Column enum: headerData indexes this by section, and sessionText walks it for
// the header line.
constexpr Caption kColumns[FrameMonitor::kColumnCount] = {
    {"Time", "时间"},   {"Direction", "方向"}, {"Link", "链路"},
    {"Length", "长度"}, {"Hex", "十六进制"},   {"Decoded", "解析"},
};

QString text(bool english, const Caption& caption)
{
    return QString::fromUtf8(english ? caption.en : caption.cn);
}

// Example: with chars 1000, a 1500-character line becomes its first 1000 characters plus a space
// and an ellipsis, while a line of exactly 1000 stays whole.
QString shortened(const QString& text, qsizetype chars)
{
    return text.size() <= chars ? text : text.left(chars) + QStringLiteral(" …");
}

} // namespace

// The ring is made at full size up front as empty slots; flush assigns into slots and never grows
// the vector.
FrameMonitor::FrameMonitor(const ProgramState& state, const IClock& clock, QObject* parent)
    : QAbstractTableModel(parent)
    , m_state(state)
    , m_clock(clock)
    , m_ring(kRingSize)
{
    // Single-shot and not restarted by later frames, so a burst is flushed 100 ms after its first
    // frame, however long the burst goes on.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushDelayMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &FrameMonitor::flush);
}

void FrameMonitor::frame(FrameDirection direction, FrameRoad road, int port,
                         const QByteArray& bytes)
{
    // An empty read or write never becomes a row.
    if (bytes.isEmpty())
        return; // nothing went out or came in
    // A shared copy: the bytes are not copied, and the caller goes on at once.
    m_pending.push_back({m_clock.msecsOfDay(), direction, road, port, m_state.DeviceKind, bytes});
    // The queue's byte total is tracked so that the budget can be checked without walking the
    // queue.
    m_pendingBytes += bytes.size();
    // A flood before the views hear of it: what the flush would drop goes now.
    while (qsizetype(m_pending.size()) > kCapacity ||
           (m_pendingBytes > kByteBudget && m_pending.size() > 1)) {
        // The loop always keeps at least one frame, so a single block larger than the budget is
        // still queued. The count bound keeps the queue at kCapacity or fewer, which flush relies
        // on.
        m_pendingBytes -= m_pending.front().bytes.size();
        m_pending.pop_front();
    }
    // Starting only when idle keeps a steady stream from putting the flush off for as long as it
    // lasts.
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void FrameMonitor::flush()
{
    // flush may also be called directly (saveSession, tests), so the timer is stopped first;
    // otherwise it would fire later only to find an empty queue.
    m_flushTimer.stop();
    if (m_pending.empty())
        return;
    // Example: with 10,900 kept and 200 incoming, 11,100 exceeds 11,000, so 1,100 are dropped and
    // 9,800 old plus 200 new give 10,000. With 10,500 kept and 400 incoming, 10,900 fits and
    // nothing is dropped. Because the queue never holds more than kCapacity, drop never exceeds
    // m_count.
    const qsizetype incoming = qsizetype(m_pending.size());
    // Room for what came: once the slack is used up, the oldest go down to the capacity; then by
    // bytes.
    qsizetype drop = m_count + incoming > kRingSize ? m_count + incoming - kCapacity : qsizetype(0);
    qsizetype bytesAfter = m_bytes + m_pendingBytes;
    for (qsizetype i = 0; i < drop; ++i)
        bytesAfter -= kept(i).frame.bytes.size();
    // Only kept frames are counted here, never the incoming ones, so the total can stay above the
    // budget when the new frames alone exceed it.
    while (drop < m_count && bytesAfter > kByteBudget)
        bytesAfter -= kept(drop++).frame.bytes.size();
    // Removal goes first so that rowCount() below gives the insertion point after the old rows are
    // gone.
    dropOldest(drop);

    qsizetype newRows = incoming;
    // The rows are counted before anything changes, because beginInsertRows needs the final range
    // in advance.
    if (filtered())
        newRows = std::count_if(m_pending.begin(), m_pending.end(),
                                [this](const Frame& f) { return shown(f); });
    const int first = rowCount();
    if (newRows > 0)
        beginInsertRows({}, first, int(first + newRows - 1));
    for (Frame& f : m_pending) {
        // Each new frame gets the number after the newest kept one, so numbers stay consecutive
        // and seq minus m_firstSeq is always the ring offset.
        const quint64 seq = m_firstSeq + quint64(m_count);
        const bool show = filtered() && shown(f);
        m_bytes += f.bytes.size();
        // After dropOldest, m_count plus the incoming frames is at most kRingSize, so this slot is
        // always free. decodedIn is -1, so the line in words is made on first request.
        m_ring[size_t((m_head + m_count) % kRingSize)] = Kept{std::move(f), {}, false, -1};
        ++m_count;
        if (show)
            m_shown.push_back(seq);
    }
    m_pending.clear();
    m_pendingBytes = 0;
    if (newRows > 0)
        endInsertRows();
}

// Removes the count oldest frames from the ring and their rows from the front of the table; count
// must not exceed m_count.
void FrameMonitor::dropOldest(qsizetype count)
{
    if (count <= 0)
        return;
    const quint64 end = m_firstSeq + quint64(count);
    // m_shown is ascending, so the shown rows of the dropped frames are exactly its leading
    // entries below end. Example: m_firstSeq 100 and count 3 give end 103; with m_shown {101, 104,
    // …}, one row goes.
    const qsizetype rows = filtered() ? std::find_if(m_shown.begin(), m_shown.end(),
                                                     [end](quint64 seq) { return seq >= end; }) -
                                            m_shown.begin()
                                      : count;
    if (rows > 0)
        beginRemoveRows({}, 0, int(rows - 1));
    for (qsizetype i = 0; i < count; ++i) {
        Kept& slot = m_ring[size_t(m_head)];
        m_bytes -= slot.frame.bytes.size();
        slot = Kept{}; // its bytes are let go now, not when the slot is used again
        m_head = (m_head + 1) % kRingSize;
    }
    m_count -= count;
    // Advancing m_firstSeq keeps seq minus m_firstSeq equal to the offset from the new head.
    m_firstSeq = end;
    if (filtered())
        m_shown.erase(m_shown.begin(), m_shown.begin() + rows);
    if (rows > 0)
        endRemoveRows();
}

// An empty filter lets every direction or road through.
bool FrameMonitor::shown(const Frame& frame) const
{
    return (!m_direction || *m_direction == frame.direction) && (!m_road || *m_road == frame.road);
}

// Walks every kept frame. Without a filter m_shown stays empty and rows map straight to ring
// offsets.
void FrameMonitor::rebuildShown()
{
    m_shown.clear();
    if (!filtered())
        return;
    for (qsizetype i = 0; i < m_count; ++i) {
        if (shown(kept(i).frame))
            m_shown.push_back(m_firstSeq + quint64(i));
    }
}

// Any row may appear or vanish, hence a full reset; an unchanged filter returns without one.
// Frames still queued meet the new filter when they are flushed.
void FrameMonitor::setDirectionFilter(std::optional<FrameDirection> direction)
{
    if (direction == m_direction)
        return;
    beginResetModel();
    m_direction = direction;
    rebuildShown();
    endResetModel();
}

void FrameMonitor::setRoadFilter(std::optional<FrameRoad> road)
{
    if (road == m_road)
        return;
    beginResetModel();
    m_road = road;
    rebuildShown();
    endResetModel();
}

// m_firstSeq moves on rather than back to zero, so sequence numbers never repeat. The timer is
// left running, and its flush finds the queue empty.
void FrameMonitor::clear()
{
    beginResetModel();
    for (qsizetype i = 0; i < m_count; ++i)
        m_ring[size_t((m_head + i) % kRingSize)] = Kept{};
    m_firstSeq += quint64(m_count);
    m_head = 0;
    m_count = 0;
    m_bytes = 0;
    m_pending.clear();
    m_pendingBytes = 0;
    m_shown.clear();
    endResetModel();
}

// No cache is touched: described() sees that decodedIn differs from the new language and makes the
// line again when next asked.
void FrameMonitor::languageChanged()
{
    // The lines are kept with their language: they are made again as the views ask for them.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

// Read from the program state on each call, so every cell follows the language of the moment.
bool FrameMonitor::english() const
{
    return m_state.isEnglish();
}

qsizetype FrameMonitor::frameCount() const
{
    return m_count;
}

// Offset 0 is the oldest frame and m_count - 1 the newest; the offset must be below m_count.
const FrameMonitor::Kept& FrameMonitor::kept(qsizetype index) const
{
    return m_ring[size_t((m_head + index) % kRingSize)];
}

// Example with a filter: m_firstSeq 500 and m_shown[row] 512 give kept(12).
const FrameMonitor::Kept& FrameMonitor::keptForRow(int row) const
{
    return filtered() ? kept(qsizetype(m_shown[size_t(row)] - m_firstSeq)) : kept(row);
}

const FrameMonitor::Frame& FrameMonitor::frameAt(int row) const
{
    return keptForRow(row).frame;
}

// The cache fields are mutable, so a const reader can fill them. Example: a line made in Chinese
// (0) is made again once the window is English (1). The work mode used is the one stored with the
// frame, not the current one.
const FrameMonitor::Kept& FrameMonitor::described(const Kept& k) const
{
    const int language = english() ? 1 : 0;
    if (k.decodedIn != language) {
        FrameDescriber::Description d = FrameDescriber::Describe(
            k.frame.direction, k.frame.road, k.frame.bytes, {english(), k.frame.deviceKind});
        k.decoded = std::move(d.text);
        k.flawed = d.flawed;
        k.decodedIn = language;
    }
    return k;
}

FrameDescriber::Description FrameMonitor::description(int row) const
{
    const Kept& k = described(keptForRow(row));
    return {k.decoded, k.flawed};
}

// complete is true for tooltips, copies and the saved session; the display shortens hex to 256
// bytes and words to 1000 characters. A serial frame shows its port, e.g. COM3.
QString FrameMonitor::cell(const Kept& k, Column column, bool complete) const
{
    const Frame& f = k.frame;
    switch (column) {
    case Column::Time:
        return QTime::fromMSecsSinceStartOfDay(f.msecsOfDay)
            .toString(QStringLiteral("HH:mm:ss.zzz"));
    case Column::Direction:
        return f.direction == FrameDirection::Send ? text(english(), {"Send", "发送"})
                                                   : text(english(), {"Receive", "接收"});
    case Column::Road:
        switch (f.road) {
        case FrameRoad::Serial:
            return QStringLiteral("COM%1").arg(f.port);
        case FrameRoad::Tcp:
            return QStringLiteral("TCP");
        case FrameRoad::Udp:
            return QStringLiteral("UDP");
        }
        return {};
    case Column::Length:
        return QString::number(f.bytes.size());
    case Column::Hex:
        if (complete || f.bytes.size() <= kShownHexBytes)
            return Conversions::BytesToHex(f.bytes, true).trimmed();
        return Conversions::BytesToHex(QByteArrayView(f.bytes).first(kShownHexBytes), true) +
               QStringLiteral("…");
    case Column::Decoded:
        return complete ? described(k).decoded : shortened(described(k).decoded, kShownTextChars);
    }
    return {};
}

// Every column in enum order, each complete, joined by tabs.
QString FrameMonitor::lineOf(const Kept& k) const
{
    QStringList cells;
    for (int c = 0; c < kColumnCount; ++c)
        cells << cell(k, Column(c), true);
    return cells.join(QLatin1Char('\t'));
}

// rows is taken by value so it can be sorted. Duplicate rows and rows out of range are skipped.
// Example: {5, 2, 5, -1} gives the lines of rows 2 and 5, in that order.
QString FrameMonitor::rowsText(QList<int> rows) const
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList lines;
    for (const int row : std::as_const(rows)) {
        if (row >= 0 && row < rowCount())
            lines << lineOf(keptForRow(row));
    }
    return lines.join(QLatin1Char('\n'));
}

// Every kept frame, whatever the filter shows; queued frames are left out, which is why
// saveSession flushes first. The text ends with a line break.
QString FrameMonitor::sessionText() const
{
    QStringList lines;
    QStringList names;
    for (const Caption& caption : kColumns)
        names << text(english(), caption);
    lines << names.join(QLatin1Char('\t'));
    for (qsizetype i = 0; i < m_count; ++i)
        lines << lineOf(kept(i));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A cancelled dialog or an empty name returns false before anything is flushed or written.
bool FrameMonitor::saveSession(IPrompter& prompter, const QString& dir)
{
    const std::optional<QString> name = prompter.saveTextFileName(dir);
    if (!name || name->isEmpty())
        return false;
    // The frames that came while the dialog was open belong to the session too.
    flush();
    // UTF-8 with its mark and CRLF line ends: Notepad on the Windows PCs reads it as written.
    QString text = sessionText();
    // Done on the whole text after joining, so every line end, the last one included, becomes
    // CRLF.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    FileReplacement::Replace(*name, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8());
    return true;
}

// A flat table: any valid parent has no children.
int FrameMonitor::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(filtered() ? qsizetype(m_shown.size()) : m_count);
}

int FrameMonitor::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FrameMonitor::data(const QModelIndex& index, int role) const
{
    // An index beyond the rows or columns yields an empty value rather than reaching into the
    // ring.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    const Column column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell(keptForRow(index.row()), column, false);
    case Qt::ToolTipRole:
        if (column == Column::Hex || column == Column::Decoded)
            return shortened(cell(keptForRow(index.row()), column, true), kTooltipChars);
        return {};
    case Qt::TextAlignmentRole:
        if (column == Column::Length)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case kFlawedRole:
        // Asking for this role makes the line in words if it has not been made yet, since the flaw
        // is found while describing.
        return described(keptForRow(index.row())).flawed;
    default:
        return {};
    }
}

QVariant FrameMonitor::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have text; rows have no header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return {};
    return text(english(), kColumns[section]);
}
