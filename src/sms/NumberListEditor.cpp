#include "sms/NumberListEditor.h"

#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "core/OperationError.h"
#include "core/Prompter.h"
#include "sms/NumberDialogCatalogue.h"
#include "sms/NumberList.h"

#include <QFileInfo>
#include <array>

namespace C = NumberDialogCatalogue;

namespace {

// A line in a message is cut to a length a message box shows on one line.
constexpr qsizetype kShownLineLength = 40;

// The reasons the file layer gives in its own words, and their Chinese; the system's reasons come
// in the interface's language already (Qt's translation).
struct Reason
{
    const char* en;
    const char* cn;
};
constexpr std::array<Reason, 1> kReasons{{
    {"the file is read-only", "文件为只读"},
}};

QString shown(const QString& line)
{
    return line.size() <= kShownLineLength ? line : line.left(kShownLineLength) + QChar(0x2026);
}

} // namespace

NumberListEditor::NumberListEditor(IFormView& dialog, IFormView& mainWindow, IPrompter& prompter,
                                   const ProgramState& state)
    : m_dialog(dialog)
    , m_mainWindow(mainWindow)
    , m_prompter(prompter)
    , m_state(state)
{}

QString NumberListEditor::pick(const QString& cn, const QString& en) const
{
    return m_state.pickCn(cn, en);
}

void NumberListEditor::LoadAtStart()
{
    const NumberList file = NumberList::read(m_state.WorkDir);
    if (file.status() == NumberList::Status::Unreadable) {
        reportUnreadable(file);
        return;
    }
    // One step each, whatever the length of the list: the box takes its items at once.
    m_dialog.setText(C::Editor, file.editorText());
    offer(file);
}

void NumberListEditor::Show()
{
    const NumberList file = NumberList::read(m_state.WorkDir);
    m_dialog.setText(C::Editor, file.editorText());
    if (file.status() == NumberList::Status::Unreadable)
        reportUnreadable(file);
}

bool NumberListEditor::Ok()
{
    const NumberList edited = NumberList::fromEditorText(m_dialog.text(C::Editor));
    if (const auto bad = edited.firstUnencodable()) {
        // Saved, the characters would come back as '?': the line is named and nothing is saved.
        m_prompter.warning(
            pick(QStringLiteral("第%1行“%2”无法保存：GBK编码中没有“%3”！"),
                 QStringLiteral("Line %1 \"%2\" can not be saved: GBK has no \"%3\"!"))
                .arg(bad->line)
                .arg(shown(bad->text), bad->characters));
        m_dialog.focus(C::Editor);
        return false;
    }
    // The file first: the box takes the new list only once the file holds it.
    try {
        edited.write(m_state.WorkDir);
    } catch (const OperationError& e) {
        if (!m_state.isChinese()) {
            m_prompter.error(e.message());
        } else {
            // "Unable to write to <file>", then the reason on a line of its own.
            QString reason = e.message().section(QStringLiteral("\r\n"), 1, -1);
            for (const Reason& known : kReasons) {
                if (reason == QLatin1String(known.en))
                    reason = QString::fromUtf8(known.cn);
            }
            QString text = QStringLiteral("无法写入%1").arg(NumberList::path(m_state.WorkDir));
            if (!reason.isEmpty())
                text += QStringLiteral("\r\n") + reason;
            m_prompter.error(text);
        }
        return false;
    }
    offer(edited);
    return true;
}

void NumberListEditor::offer(const NumberList& list)
{
    m_mainWindow.setItems(C::TargetNumber, list.entries());
    m_mainWindow.setItemIndex(C::TargetNumber, 0);
}

void NumberListEditor::reportUnreadable(const NumberList& list)
{
    const QString file = QFileInfo(NumberList::path(m_state.WorkDir)).absoluteFilePath();
    m_prompter.error(
        pick(QStringLiteral("无法读取%1\r\n%2"), QStringLiteral("Unable to read %1\r\n%2"))
            .arg(file, list.problem(!m_state.isChinese())));
}
