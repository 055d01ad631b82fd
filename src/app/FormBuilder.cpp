/*
 * Builds the main window's widgets, and those of the dialogs, from FormCatalogue definitions, then
 * switches their texts between Chinese and English. A Builder walks the catalogue in order: menus
 * and their entries go to the menu bar, and pages become scroll areas in a tab widget. The control
 * named Memo1 becomes the log beside the pages in a splitter, toolbar controls go into a sky-blue
 * bar, and every other control is made and placed in the grid of the container its parent names.
 * Containers and menus are looked up by name as they are built, so a parent must come before its
 * children in the catalogue. applyLanguage later finds each widget through the WidgetForm by
 * object name and resets captions, list items, tooltips, length limits and accessible names.
 */
#include "app/FormBuilder.h"

#include "app/CompactTabStyle.h"
#include "app/Lamp.h"
#include "app/ToolbarIcons.h"
#include "app/WidgetForm.h"
#include "core/FormCatalogue.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

using K = ControlKind;

const QString kToolbar = QStringLiteral("Toolbar");
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kDisabledOnSkyBlue(0x4E, 0x5D, 0x6C);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
constexpr int kToolbarHeight = 73;
constexpr int kPageAreaWidth = 673;
// The log takes the rest of an 880-pixel split after the page area: 880 − 673 = 207 pixels.
constexpr int kLogWidth = 880 - kPageAreaWidth;

// Toolbar geometry: the work-mode box ends where the first button starts (130 px) and the
// buttons stand 110 px apart, so hiding Search moves the others left by one step.
constexpr int kToolbarMargin = 5;
// The figures trace as margin 5 + box 115 + spacing 10 = 130, and button 100 + spacing 10 = 110.
constexpr int kWorkModeWidth = 115;
constexpr int kToolButtonWidth = 100;
constexpr int kToolButtonSpacing = 10;

// The longest a spin field may hold: its value in seconds times 1000 must stay a valid period.
constexpr int kSpinMaximum = INT_MAX / 1000;

// Controls without a caption of their own still get a name a screen reader can say.
const QHash<QString, Bilingual>& captionlessNames()
{
    // Keyed by object name. The Chinese text is the first member and the English the second.
    static const QHash<QString, Bilingual> names{
        {QStringLiteral("Memo1"), {QStringLiteral("帮助与日志"), QStringLiteral("Help and log")}},
        {QStringLiteral("ProgressBarSms"),
         {QStringLiteral("群发进度"), QStringLiteral("Group sending progress")}},
        {QStringLiteral("GroupBoxMultiServer"),
         {QStringLiteral("多服务器"), QStringLiteral("MultiServer")}},
        {QStringLiteral("PanelDeviceName"),
         {QStringLiteral("设备名称"), QStringLiteral("Device name")}},
        // The network dialog's receive display and log
        {QStringLiteral("ShapeLamp"),
         {QStringLiteral("接收指示灯"), QStringLiteral("Receive lamp")}},
        {QStringLiteral("EditLastReceive"),
         {QStringLiteral("最后接收时间"), QStringLiteral("Last received")}},
        {QStringLiteral("MemoLog"), {QStringLiteral("网络日志"), QStringLiteral("Network log")}},
    };
    return names;
}

ToolbarIcon iconOf(const QString& name)
{
    static const QHash<QString, ToolbarIcon> icons{
        {QStringLiteral("SpeedButtonSearch"), ToolbarIcon::Search},
        {QStringLiteral("SpeedButton9"), ToolbarIcon::Read},
        {QStringLiteral("SpeedButtonOptions"), ToolbarIcon::Options},
        {QStringLiteral("SpeedButtonClear"), ToolbarIcon::Clear},
        {QStringLiteral("SpeedButtonExit"), ToolbarIcon::Exit},
    };
    // Any toolbar button name not listed here falls back to the Search icon.
    return icons.value(name, ToolbarIcon::Search);
}

bool labelled(const ControlDef& def)
{
    // Only field kinds with a Chinese caption get a separate label. The Chinese text decides this
    // for both languages, so building and applyLanguage agree on which controls have labels.
    return FormCatalogue::isField(def.kind) && !def.caption.cn.isEmpty();
}

// What a screen reader says for the control: its caption, its label's, or a name of its own.
Bilingual accessibleCaption(const ControlDef& def)
{
    // A control with no Chinese caption and no entry in the table gets a default-constructed
    // Bilingual.
    return def.caption.cn.isEmpty() ? captionlessNames().value(def.name) : def.caption;
}

// A container lays its children out in a grid of cells (label and field) and puts its buttons
// in a row at its foot.
struct Container
{
    QWidget* widget = nullptr;
    QGridLayout* grid = nullptr;
    QHBoxLayout* buttons = nullptr;
    // Number of label-and-field cells per row. Each cell takes two grid columns, label then field.
    int columns = 1;
    int row = 0;
    // row is the grid row being filled, and cell is the next free cell in it.
    int cell = 0;
    // Where the last field went, for a control that stands beside it.
    QWidget* lastField = nullptr;
    // The grid area of lastField, so that a beside control can take over exactly that area.
    int lastRow = 0, lastColumn = 0, lastColumnSpan = 1;
};

class Builder
{
public:
    explicit Builder(QMainWindow* window = nullptr)
        : m_window(window)
    {}

    // A dialog: its own layout takes the rows without a parent, its boxes their children.
    void runDialog(QDialog& dialog, Catalogue catalogue)
    {
        // The first entry must be the dialog itself. Its name, title and container come from that
        // entry.
        Q_ASSERT(!catalogue.empty() && catalogue.front().kind == K::Window);
        const ControlDef& window = catalogue.front();
        dialog.setObjectName(window.name);
        dialog.setWindowTitle(window.caption.cn);
        addContainer(window, &dialog);
        // The empty parent name maps to a copy of the dialog's container entry, so entries without
        // a parent fill the dialog's own grid.
        m_containers[QString()] = m_containers.value(window.name);
        for (const ControlDef& def : catalogue.subspan(1))
            add(def, nullptr);
    }

    // The toolbar and the page tab widget must exist before add() runs, since it places controls
    // into them. The log joins the splitter when the catalogue reaches Memo1.
    FormBuilder::Parts run()
    {
        auto* central = new QWidget(m_window);
        central->setObjectName(QStringLiteral("CentralPanel"));
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        m_parts.toolbar = makeToolbar(central);
        column->addWidget(m_parts.toolbar);

        auto* splitter = new QSplitter(Qt::Horizontal, central);
        splitter->setObjectName(QStringLiteral("Splitter1"));
        splitter->setChildrenCollapsible(false);
        m_parts.pages = new QTabWidget(splitter);
        m_parts.pages->setObjectName(QStringLiteral("PageControl1"));
        // Every page caption stays readable: the page area is as wide as its tabs need.
        m_parts.pages->setUsesScrollButtons(false);
        m_parts.pages->setElideMode(Qt::ElideNone);
        // The style is parented to the tab widget so that it is deleted with it, because setting a
        // style on a widget does not hand it ownership.
        auto* tabStyle = new CompactTabStyle;
        tabStyle->setParent(m_parts.pages);
        m_parts.pages->tabBar()->setStyle(tabStyle);
        splitter->addWidget(m_parts.pages);
        column->addWidget(splitter, 1);
        m_window->setCentralWidget(central);

        for (const ControlDef& def : FormCatalogue::mainWindow())
            add(def, splitter);

        // Only the page area grows with the window. The log keeps its width, starting from the
        // split of 673 and 207 pixels.
        splitter->setStretchFactor(0, 1);
        splitter->setStretchFactor(1, 0);
        splitter->setSizes({kPageAreaWidth, kLogWidth});
        return m_parts;
    }

private:
    QWidget* makeToolbar(QWidget* parent)
    {
        auto* bar = new QWidget(parent);
        bar->setObjectName(kToolbar);
        bar->setFixedHeight(kToolbarHeight);
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, kSkyBlue);
        // A disabled caption reads as disabled, not as missing: a dark grey on the blue.
        for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
            palette.setColor(QPalette::Disabled, role, kDisabledOnSkyBlue);
        bar->setPalette(palette);
        m_toolbarLayout = new QHBoxLayout(bar);
        m_toolbarLayout->setContentsMargins(kToolbarMargin, 2, kToolbarMargin, 2);
        m_toolbarLayout->setSpacing(kToolButtonSpacing);
        // This trailing stretch is the item that addToToolbar inserts in front of.
        m_toolbarLayout->addStretch(1);
        return bar;
    }

    void add(const ControlDef& def, QSplitter* splitter)
    {
        // Menu kinds and pages are dispatched first, then the log by its name, then toolbar
        // children, and only then grid controls under their parent's container.
        switch (def.kind) {
        case K::Menu:
            addMenu(def);
            return;
        case K::MenuItem:
        case K::Separator:
            addMenuEntry(def);
            return;
        case K::Page:
            addPage(def);
            return;
        default:
            break;
        }
        if (def.name == QLatin1String("Memo1")) {
            addLog(def, splitter);
            return;
        }
        if (def.parent == kToolbar) {
            addToToolbar(def);
            return;
        }
        // An unknown parent yields an empty Container from operator[], which the assertion reports
        // in debug builds.
        Container& box = m_containers[def.parent];
        Q_ASSERT_X(box.widget, "FormBuilder", qPrintable(def.parent));
        QWidget* widget = make(def, box.widget);
        place(box, def, widget);
        // Groups and panels are placed in their parent first, then become containers for the
        // entries that follow.
        if (def.kind == K::Group || def.kind == K::Panel)
            addContainer(def, widget);
    }

    void addMenu(const ControlDef& def)
    {
        // A menu with a parent is a submenu of it.
        QMenu* parent = def.parent.isEmpty() ? nullptr : m_menus.value(def.parent);
        auto* menu =
            parent ? parent->addMenu(def.caption.cn) : m_window->menuBar()->addMenu(def.caption.cn);
        menu->setObjectName(def.name);
        menu->setAccessibleName(def.caption.cn);
        menu->menuAction()->setObjectName(def.name + QStringLiteral("Action"));
        menu->menuAction()->setVisible(def.visible);
        m_menus.insert(def.name, menu);
    }

    void addMenuEntry(const ControlDef& def)
    {
        // A menu entry needs its menu to have been added earlier in the catalogue.
        QMenu* menu = m_menus.value(def.parent);
        Q_ASSERT(menu);
        QAction* action =
            def.kind == K::Separator ? menu->addSeparator() : menu->addAction(def.caption.cn);
        action->setObjectName(def.name);
        action->setCheckable(def.checkable);
        action->setChecked(def.checked);
        action->setEnabled(def.enabled);
        action->setVisible(def.visible);
    }

    void addPage(const ControlDef& def)
    {
        // The page is a scroll area, so that a page taller or wider than the window (a large
        // font, a small screen) scrolls instead of being cut.
        auto* scroll = new QScrollArea(m_parts.pages);
        // The scroll area carries the page's name. Its inner widget, named with a Content suffix,
        // is the container the page's controls go into.
        scroll->setObjectName(def.name);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* content = new QWidget(scroll);
        content->setObjectName(def.name + QStringLiteral("Content"));
        scroll->setWidget(content);
        scroll->setAccessibleName(def.caption.cn);
        m_parts.pages->addTab(scroll, def.caption.cn);
        addContainer(def, content);
    }

    void addLog(const ControlDef& def, QSplitter* splitter)
    {
        auto* log = new QPlainTextEdit(splitter);
        log->setObjectName(def.name);
        log->setReadOnly(def.readOnly);
        log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        log->setMinimumWidth(120);
        QPalette palette = log->palette();
        palette.setColor(QPalette::Base, kMoneyGreen);
        log->setPalette(palette);
        log->setAccessibleName(accessibleCaption(def).cn);
        splitter->addWidget(log);
        m_parts.log = log;
    }

    void addToToolbar(const ControlDef& def)
    {
        QWidget* widget = nullptr;
        if (def.kind == K::Button) {
            // Toolbar buttons are built here and not through make(). Their caption comes from
            // configure().
            auto* button = new QToolButton(m_parts.toolbar);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            button->setIcon(ToolbarIcons::icon(iconOf(def.name)));
            button->setIconSize(QSize(32, 32));
            // 100 pixels, or what its caption needs in a wider font: never cut to "Read P…".
            button->setMinimumWidth(kToolButtonWidth);
            // With the Minimum policy the button can grow past 100 pixels for a longer caption but
            // never shrinks below that.
            button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
            widget = button;
        } else {
            // Any other toolbar control is made at the fixed 115-pixel work-mode width and becomes
            // a container for its own children.
            widget = make(def, m_parts.toolbar);
            widget->setFixedWidth(kWorkModeWidth);
            addContainer(def, widget);
        }
        configure(def, widget);
        // Keep the stretch last: the controls stand from the left.
        m_toolbarLayout->insertWidget(m_toolbarLayout->count() - 1, widget);
    }

    void addContainer(const ControlDef& def, QWidget* widget)
    {
        Container box;
        box.widget = widget;
        // A column count of zero or less counts as one.
        box.columns = std::max(1, def.columns);
        auto* column = new QVBoxLayout(widget);
        const bool panel = def.kind == K::Panel;
        // Panels are laid out flush, and other containers get a 6-pixel margin.
        const int margin = panel ? 0 : 6;
        column->setContentsMargins(margin, margin, margin, margin);
        column->setSpacing(4);
        box.grid = new QGridLayout;
        box.grid->setHorizontalSpacing(6);
        box.grid->setVerticalSpacing(2);
        // Only the field columns stretch, so labels keep their natural width. With 2 columns, grid
        // columns 1 and 3 stretch.
        for (int c = 0; c < box.columns; ++c)
            box.grid->setColumnStretch(2 * c + 1, 1);
        column->addLayout(box.grid);
        box.buttons = new QHBoxLayout;
        // The leading stretch pushes the buttons to the right end of their row.
        box.buttons->addStretch(1);
        // A page or a dialog keeps its buttons at its foot; a box or panel right under its fields.
        if (def.kind == K::Page || def.kind == K::Window) {
            column->addStretch(1);
            column->addLayout(box.buttons);
        } else {
            column->addLayout(box.buttons);
            column->addStretch(1);
        }
        m_containers.insert(def.name, box);
    }

    QWidget* make(const ControlDef& def, QWidget* parent)
    {
        QWidget* widget = nullptr;
        switch (def.kind) {
        case K::Edit: {
            auto* edit = new QLineEdit(def.text, parent);
            if (def.maxLength > 0)
                edit->setMaxLength(def.maxLength);
            edit->setReadOnly(def.readOnly);
            widget = edit;
            break;
        }
        case K::Combo:
        case K::EditCombo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(def.kind == K::EditCombo);
            // Lists are filled with the Chinese items. applyLanguage later swaps the texts by
            // index.
            if (def.choice)
                combo->addItems(def.choice->cn);
            combo->setCurrentIndex(def.index);
            widget = combo;
            break;
        }
        case K::Check:
            widget = new QCheckBox(def.caption.cn, parent);
            break;
        case K::Radio:
            widget = new QRadioButton(def.caption.cn, parent);
            break;
        case K::Time: {
            auto* time = new QTimeEdit(def.time, parent);
            time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            widget = time;
            break;
        }
        case K::Spin: {
            auto* spin = new QSpinBox(parent);
            // A maximum of zero or less means no limit of its own, so the range ends at
            // kSpinMaximum, which is 2147483 with a 32-bit int.
            spin->setRange(def.minimum, def.maximum > 0 ? def.maximum : kSpinMaximum);
            // Text that is not a number gives 0, and the spin box then clamps that value into its
            // range.
            spin->setValue(def.text.toInt());
            widget = spin;
            break;
        }
        case K::Button:
            widget = new QPushButton(def.caption.cn, parent);
            break;
        case K::Memo:
            widget = new QPlainTextEdit(parent);
            break;
        case K::Progress:
            widget = new QProgressBar(parent);
            break;
        case K::Lamp:
            widget = new Lamp(parent);
            break;
        case K::Label:
            widget = new QLabel(def.caption.cn, parent);
            break;
        case K::Group:
            widget = new QGroupBox(def.caption.cn, parent);
            break;
        case K::Panel:
        default:
            widget = new QWidget(parent);
            break;
        }
        // Check boxes, radio buttons and push buttons start checked only when the definition says
        // so.
        if (auto* check = qobject_cast<QAbstractButton*>(widget); check && def.checked)
            check->setChecked(true);
        configure(def, widget);
        return widget;
    }

    void configure(const ControlDef& def, QWidget* widget)
    {
        widget->setObjectName(def.name);
        widget->setEnabled(def.enabled);
        // Only hiding is applied here, and a visible definition leaves the widget's default state
        // alone.
        if (!def.visible)
            widget->setVisible(false);
        if (!def.tooltip.cn.isEmpty())
            widget->setToolTip(def.tooltip.cn);
        // Setting the caption here also covers toolbar buttons, which make() never built.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(def.caption.cn);
        widget->setAccessibleName(accessibleCaption(def).cn);
    }

    void place(Container& box, const ControlDef& def, QWidget* widget)
    {
        // A beside control takes over the previous field's grid area. The field is pulled out and
        // both go into a horizontal pair, with the field stretching.
        if (def.beside && box.lastField) {
            // Share the cell of the field before: the field keeps the room, the unit or button
            // takes what it needs.
            box.grid->removeWidget(box.lastField);
            auto* pair = new QHBoxLayout;
            pair->setSpacing(6);
            pair->addWidget(box.lastField, 1);
            pair->addWidget(widget, 0);
            box.grid->addLayout(pair, box.lastRow, box.lastColumn, 1, box.lastColumnSpan);
            return;
        }
        // Other buttons skip the grid and go to the container's button row, so the row and cell
        // stay as they are.
        if (def.kind == K::Button) {
            box.buttons->addWidget(widget);
            return;
        }
        // A new-row request wraps only when the current row already holds something.
        if (def.newRow && box.cell > 0)
            nextRow(box);
        // The span is clamped to 1 through columns. With 2 columns, cell 1 and span 2, the control
        // does not fit and wraps to cell 0 of the next row.
        const int span = std::min(std::max(1, def.span), box.columns);
        if (box.cell + span > box.columns)
            nextRow(box);
        // Each cell is two grid columns, so cell 1 starts at grid column 2.
        const int column = 2 * box.cell;
        if (labelled(def)) {
            auto* label = new QLabel(def.caption.cn, box.widget);
            label->setObjectName(FormCatalogue::labelName(def.name));
            label->setBuddy(widget);
            label->setEnabled(def.enabled);
            if (!def.visible)
                label->setVisible(false);
            // A label beside a multi-line field stands at its top.
            const Qt::Alignment align = def.kind == K::Memo ? Qt::AlignLeft | Qt::AlignTop
                                                            : Qt::AlignLeft | Qt::AlignVCenter;
            box.grid->addWidget(label, box.row, column, align);
            // The field fills the rest of its span: span 2 gives 2×2−1 = 3 grid columns after the
            // label.
            box.grid->addWidget(widget, box.row, column + 1, 1, 2 * span - 1);
            box.lastColumn = column + 1;
            box.lastColumnSpan = 2 * span - 1;
        } else {
            // Without a label the control spans all 2×span columns, starting where a label would
            // stand.
            box.grid->addWidget(widget, box.row, column, 1, 2 * span);
            box.lastColumn = column;
            box.lastColumnSpan = 2 * span;
        }
        box.lastField = widget;
        box.lastRow = box.row;
        box.cell += span;
        // A full row wraps at once, so the next control starts on a fresh row.
        if (box.cell >= box.columns)
            nextRow(box);
    }

    static void nextRow(Container& box)
    {
        ++box.row;
        box.cell = 0;
    }

    QMainWindow* m_window = nullptr;
    FormBuilder::Parts m_parts;
    QHBoxLayout* m_toolbarLayout = nullptr;
    QHash<QString, Container> m_containers;
    QHash<QString, QMenu*> m_menus;
};

} // namespace

FormBuilder::Parts FormBuilder::build(QMainWindow& window)
{
    // Each call uses a fresh Builder, so no container or menu names carry over between windows.
    return Builder(&window).run();
}

void FormBuilder::buildDialog(QDialog& dialog, Catalogue catalogue)
{
    Builder().runDialog(dialog, catalogue);
}

void FormBuilder::applyLanguage(WidgetForm& form, bool english)
{
    applyLanguage(form, FormCatalogue::mainWindow(), english);
}

void FormBuilder::applyLanguage(WidgetForm& form, Catalogue catalogue, bool english)
{
    // Uses the same catalogue the window was built from, and finds each control by object name
    // through the form.
    for (const ControlDef& def : catalogue) {
        if (def.kind == K::Separator)
            continue;
        const QString& caption = def.caption.text(english);
        const bool withLabel = labelled(def);
        // A labelled field gets its caption on the separate label. Other captioned controls,
        // except panels, take the caption themselves.
        if (withLabel)
            form.setText(FormCatalogue::labelName(def.name), caption);
        else if (!def.caption.cn.isEmpty() && def.kind != K::Panel)
            form.setText(def.name, caption);

        QObject* object = form.object(def.name);
        // List items are renamed by index, up to the shorter of the two lists, so extra combo
        // items keep their text and the current index stays.
        if (def.choice) {
            if (auto* combo = qobject_cast<QComboBox*>(object)) {
                const QStringList& items = def.choice->items(english);
                for (int i = 0; i < items.size() && i < combo->count(); ++i)
                    combo->setItemText(i, items.at(i));
            }
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            continue;
        if (!def.tooltip.cn.isEmpty())
            widget->setToolTip(def.tooltip.text(english));
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && def.maxLength > 0) {
            // A shorter limit would cut what the user typed under the longer one (a switch from
            // English to Chinese): the text stays whole, and the checks of a set name it.
            const int limit = english && def.maxLengthEn > 0 ? def.maxLengthEn : def.maxLength;
            // For example, a limit of 10 with 14 characters already typed sets the limit to 14.
            edit->setMaxLength(std::max(limit, int(edit->text().size())));
        }
        widget->setAccessibleName(accessibleCaption(def).text(english));
    }
}

void FormBuilder::applyDialogLanguage(QWidget& dialog, const QFont& designFont, WidgetForm& form,
                                      Catalogue catalogue, bool english)
{
    // Chinese keeps the dialog's design font, and English changes only the family to Arial,
    // keeping size and weight.
    QFont font = designFont;
    if (english)
        font.setFamilies({QStringLiteral("Arial")});
    dialog.setFont(font);
    applyLanguage(form, catalogue, english);
}
