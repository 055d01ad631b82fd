/*
 * Builds the frame monitor panel around a FrameMonitor model that it owns as a child. A bar of two
 * filter combo boxes, a frame count and Copy, Save and Clear buttons sits above a read-only table
 * view of that model. The combo boxes' positions map to the model's direction and road filters,
 * and the buttons call copySelection, saveSession and the model's clear. The count label and the
 * scrolling follow the model's insert, remove and reset signals. applyLanguage sets every text
 * from paired Chinese and English captions, fixes the count label's width and tells the model that
 * the language changed.
 */
#include "app/FrameMonitorDock.h"

#include "app/FlawedRowDelegate.h"
#include "core/GlobleVar.h"
#include "core/Guarded.h"
#include "protocol/FrameMonitor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// One text in both languages, as UTF-8 literals; text() picks the one for the current language.
struct Caption
{
    const char* cn;
    const char* en;
};

constexpr Caption kTitle{"帧监视器", "Frame Monitor"};
constexpr Caption kDirection{"方向", "Direction"};
constexpr Caption kRoad{"链路", "Link"};
// Order matters: item i of the direction combo box gets caption i, and applyDirectionFilter maps
// the same position to its filter. The road list pairs with applyRoadFilter in the same way.
constexpr Caption kDirections[] = {{"全部", "All"}, {"发送", "Send"}, {"接收", "Receive"}};
constexpr Caption kRoads[] = {{"全部", "All"}, {"串口", "Serial"}, {"TCP", "TCP"}, {"UDP", "UDP"}};
constexpr Caption kCopy{"复制", "Copy"};
constexpr Caption kCopyTip{"复制选中的行 (Ctrl+C)", "Copy the selected rows (Ctrl+C)"};
constexpr Caption kSave{"保存...", "Save..."};
constexpr Caption kSaveTip{"把本次记录的所有帧保存为文本文件",
                           "Save every frame kept as a text file"};
constexpr Caption kClear{"清空", "Clear"};

// Read as UTF-8, because the Chinese captions are not Latin-1.
QString text(const Caption& caption, bool english)
{
    return QString::fromUtf8(english ? caption.en : caption.cn);
}

// Widths of the columns but the last, which takes the rest, in characters of the font.
constexpr int kColumnChars[] = {13, 6, 6, 6, 40};

} // namespace

// The model is made before buildContent, which puts it on the view and connects to its signals.
// applyLanguage comes after, because it writes into the controls that buildContent makes.
FrameMonitorDock::FrameMonitorDock(const ProgramState& state, IPrompter& prompter,
                                   const IClock& clock, QMainWindow& window)
    : QDockWidget(&window)
    , m_state(state)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("FrameMonitorDock"));
    // Parented to the dock, so it is deleted with it.
    m_monitor = new FrameMonitor(state, clock, this);
    m_monitor->setObjectName(QStringLiteral("FrameMonitor"));
    buildContent();
    applyLanguage(state.isEnglish());
    window.addDockWidget(Qt::BottomDockWidgetArea, this);
    // Starts hidden; the menu entry wired in bindMenuEntry shows it.
    hide();
}

void FrameMonitorDock::buildContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(2);

    auto* bar = new QHBoxLayout;
    m_directionLabel = new QLabel(content);
    m_direction = new QComboBox(content);
    m_direction->setObjectName(QStringLiteral("FrameMonitorDirection"));
    // Empty placeholder items. applyLanguage fills in their texts by index, so the item count must
    // equal the size of the caption list.
    for (int i = 0; i < int(std::size(kDirections)); ++i)
        m_direction->addItem(QString());
    m_roadLabel = new QLabel(content);
    m_road = new QComboBox(content);
    m_road->setObjectName(QStringLiteral("FrameMonitorRoad"));
    for (int i = 0; i < int(std::size(kRoads)); ++i)
        m_road->addItem(QString());
    // A label's shortcut moves keyboard focus to its combo box.
    m_directionLabel->setBuddy(m_direction);
    m_roadLabel->setBuddy(m_road);
    m_count = new QLabel(content);
    m_count->setObjectName(QStringLiteral("FrameMonitorCount"));
    m_copy = new QPushButton(content);
    m_copy->setObjectName(QStringLiteral("FrameMonitorCopy"));
    m_save = new QPushButton(content);
    m_save->setObjectName(QStringLiteral("FrameMonitorSave"));
    m_clear = new QPushButton(content);
    m_clear->setObjectName(QStringLiteral("FrameMonitorClear"));
    bar->addWidget(m_directionLabel);
    bar->addWidget(m_direction);
    bar->addSpacing(8);
    bar->addWidget(m_roadLabel);
    bar->addWidget(m_road);
    bar->addSpacing(8);
    // Stretch factor 1: the count takes the free space and pushes the three buttons to the right.
    bar->addWidget(m_count, 1);
    bar->addWidget(m_copy);
    bar->addWidget(m_save);
    bar->addWidget(m_clear);
    column->addLayout(bar);

    m_view = new QTableView(content);
    m_view->setObjectName(QStringLiteral("FrameMonitorView"));
    m_view->setModel(m_monitor);
    // The delegate is handed the model's kFlawedRole to read for each row, and the view owns it as
    // a child.
    m_view->setItemDelegate(new FlawedRowDelegate(FrameMonitor::kFlawedRole, m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(true);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One height for every row: the view never measures a row, however many there are.
    QHeaderView* rows = m_view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is one line of the view's font plus 4 pixels. eventFilter recomputes it when
    // the view's font changes.
    rows->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    QHeaderView* columns = m_view->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // The last section fills whatever the sections sized below leave.
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    // Widths are counted in advances of the digit '0'. For example, with an 8-pixel '0' the first
    // column gets 13*8+12 = 116 pixels.
    const int charWidth = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < int(std::size(kColumnChars)); ++c)
        columns->resizeSection(c, kColumnChars[c] * charWidth + 12);
    // This filter is what sees the view's font changes and its Ctrl+C; see eventFilter.
    m_view->installEventFilter(this);
    column->addWidget(m_view, 1);
    setWidget(content);

    // activated fires only on the user's choice, not when applyLanguage rewrites the item texts.
    connect(m_direction, &QComboBox::activated, this, &FrameMonitorDock::applyDirectionFilter);
    connect(m_road, &QComboBox::activated, this, &FrameMonitorDock::applyRoadFilter);
    connect(m_copy, &QPushButton::clicked, this, &FrameMonitorDock::copySelection);
    connect(m_save, &QPushButton::clicked, this, &FrameMonitorDock::saveSession);
    // Clear goes straight to the model; its reset or removal signals then refresh the count.
    connect(m_clear, &QPushButton::clicked, m_monitor, &FrameMonitor::clear);

    // New frames scroll into view while the user looks at the newest; a user reading back in the
    // session is left where he is.
    connect(m_monitor, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        const QScrollBar* scroll = m_view->verticalScrollBar();
        // This is measured before the rows arrive, while the maximum is still the old one. Once
        // the rows are inserted the maximum grows, and a view that was at the bottom would no
        // longer compare as such.
        m_following = scroll->value() >= scroll->maximum();
    });
    connect(m_monitor, &QAbstractItemModel::rowsInserted, this, [this] {
        // Hidden, the panel does nothing for a frame: showing it catches up.
        if (!isVisible())
            return;
        if (m_following)
            m_view->scrollToBottom();
        showCount();
    });
    // Removal and reset update the count even while hidden, so showing the panel always starts
    // from a true count.
    connect(m_monitor, &QAbstractItemModel::rowsRemoved, this, &FrameMonitorDock::showCount);
    connect(m_monitor, &QAbstractItemModel::modelReset, this, &FrameMonitorDock::showCount);
}

void FrameMonitorDock::bindMenuEntry(QAction& entry)
{
    entry.setCheckable(true);
    // isHidden() is true after the constructor's hide(), so the entry starts unchecked.
    entry.setChecked(!isHidden());
    entry.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(&entry, &QAction::triggered, this, [this](bool on) {
        // triggered carries the entry's new checked state: checking shows the dock and raises it,
        // unchecking hides it.
        setVisible(on);
        if (on)
            raise();
    });
    // The dock's own view action knows when the user closed it (and not merely the window was
    // minimised): the entry's check mark follows it.
    connect(toggleViewAction(), &QAction::toggled, &entry, &QAction::setChecked);
}

void FrameMonitorDock::applyLanguage(bool english)
{
    // Set first, because countText, called below and by showCount, reads it.
    m_english = english;
    setWindowTitle(text(kTitle, english));
    m_directionLabel->setText(text(kDirection, english));
    m_roadLabel->setText(text(kRoad, english));
    for (int i = 0; i < int(std::size(kDirections)); ++i)
        m_direction->setItemText(i, text(kDirections[i], english));
    for (int i = 0; i < int(std::size(kRoads)); ++i)
        m_road->setItemText(i, text(kRoads[i], english));
    m_copy->setText(text(kCopy, english));
    m_copy->setToolTip(text(kCopyTip, english));
    m_save->setText(text(kSave, english));
    m_save->setToolTip(text(kSaveTip, english));
    m_clear->setText(text(kClear, english));
    // The count changes with every frame: at a fixed width, its new text never lays out the
    // window again (which would measure every field of every page).
    const QFontMetrics metrics = m_count->fontMetrics();
    // The width is the wider of the two count forms at kCapacity + kSlack frames: "N-1 of N
    // frames" and "N frames". Another 8 pixels is added on top, and the height is one line plus 4.
    // It is measured again in each language because the texts differ.
    m_count->setFixedSize(std::max(metrics.horizontalAdvance(countText(
                                       FrameMonitor::kCapacity + FrameMonitor::kSlack,
                                       FrameMonitor::kCapacity + FrameMonitor::kSlack - 1)),
                                   metrics.horizontalAdvance(
                                       countText(FrameMonitor::kCapacity + FrameMonitor::kSlack,
                                                 FrameMonitor::kCapacity + FrameMonitor::kSlack))) +
                              8,
                          metrics.height() + 4);
    // The model learns of the language after the captions change; then the count is rewritten in
    // the new language.
    m_monitor->languageChanged();
    showCount();
}

void FrameMonitorDock::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // This catches up on what the rowsInserted handler skipped while the dock was hidden: it jumps
    // to the newest row and refreshes the count.
    m_view->scrollToBottom();
    showCount();
}

void FrameMonitorDock::applyDirectionFilter(int position)
{
    // Position 0 is "All", meaning no filter. The order matches kDirections.
    static constexpr std::optional<FrameDirection> kChoices[] = {std::nullopt, FrameDirection::Send,
                                                                 FrameDirection::Receive};
    // A position of -1 or one past the list changes nothing.
    if (position >= 0 && position < int(std::size(kChoices)))
        m_monitor->setDirectionFilter(kChoices[position]);
}

void FrameMonitorDock::applyRoadFilter(int position)
{
    static constexpr std::optional<FrameRoad> kChoices[] = {std::nullopt, FrameRoad::Serial,
                                                            FrameRoad::Tcp, FrameRoad::Udp};
    if (position >= 0 && position < int(std::size(kChoices)))
        m_monitor->setRoadFilter(kChoices[position]);
}

// When nothing is filtered out, a single number is shown. For example, all=5, shown=5 gives "5
// frames", and all=5, shown=2 gives "2 of 5 frames".
QString FrameMonitorDock::countText(qsizetype all, qsizetype shown) const
{
    if (shown == all)
        return m_english ? QStringLiteral("%1 frames").arg(all) : QStringLiteral("共%1帧").arg(all);
    return m_english ? QStringLiteral("%1 of %2 frames").arg(shown).arg(all)
                     : QStringLiteral("显示%1帧，共%2帧").arg(shown).arg(all);
}

void FrameMonitorDock::showCount()
{
    // frameCount counts every frame kept, and rowCount counts only those that pass both filters.
    m_count->setText(countText(m_monitor->frameCount(), m_monitor->rowCount()));
}

void FrameMonitorDock::copySelection()
{
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows << index.row();
    // With nothing selected the clipboard keeps what it had.
    if (rows.isEmpty())
        return;
    QApplication::clipboard()->setText(m_monitor->rowsText(rows));
}

void FrameMonitorDock::saveSession()
{
    // The save runs through runGuarded with the prompter, and its return value is dropped.
    runGuarded(m_prompter, [this] { (void)m_monitor->saveSession(m_prompter, m_state.WorkDir); });
}

bool FrameMonitorDock::eventFilter(QObject* watched, QEvent* event)
{
    // The rows keep the height of one line of the view's font, in either language's font.
    if (watched == m_view && event->type() == QEvent::FontChange)
        m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    // The view would copy the current cell alone: Ctrl+C here copies whole rows.
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        // Returning true stops the view from running its own copy after this one.
        return true;
    }
    // Every other event goes on to the default handling.
    return QDockWidget::eventFilter(watched, event);
}
