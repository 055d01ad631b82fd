/*
 * Carries out the parameter-file menu actions: the form's parameter set is saved to or loaded from
 * Config.ini in the working folder, or from a file picked in the save or open dialog. save() and
 * load() do the file work through PrivateProfile and ParameterFile and report through the
 * prompter. The dialog entries also append a log line with the file's absolute path.
 */
#include "store/ParameterFileActions.h"

#include "core/Feedback.h"
#include "core/GlobleVar.h"
#include "core/Prompter.h"
#include "store/ParameterFile.h"
#include "store/PrivateProfile.h"
#include "store/Settings.h"

#include <QFileInfo>

namespace {

const QString kNoFileName = QStringLiteral("文件名为空，保存失败！");

// A relative name is resolved against the process's current directory.
QString fullName(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

ParameterFileActions::ParameterFileActions(const ProgramState& state, IFormView& form,
                                           IFeedback& feedback)
    : m_state(state)
    , m_form(form)
    , m_feedback(feedback)
{}

// Only a dot after the last slash or backslash counts. In "dir.v2/site" the dot is at 3 and the
// slash at 6, so nothing is cut and the result is "dir.v2/site.ini".
QString ParameterFileActions::withIniExtension(const QString& name)
{
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? name.left(dot) : name;
    return base + QStringLiteral(".ini");
}

void ParameterFileActions::save(const QString& path)
{
    PrivateProfile file(path);
    ParameterFile::SaveParameterSet(m_form, file);
    m_feedback.prompter().information(QStringLiteral("Save Parameters successfully!"));
}

// Only Unreadable stops the load. A missing file has Status::Missing, so every field takes its
// default and success is still reported.
bool ParameterFileActions::load(const QString& path)
{
    const PrivateProfile file(path);
    if (file.status() == PrivateProfile::Status::Unreadable) {
        // Not the defaults and a success: the fields keep what they hold.
        m_feedback.prompter().error(
            m_state
                .pick(QStringLiteral("Unable to read %1\r\n%2"), QStringLiteral("无法读取%1\r\n%2"))
                .arg(fullName(path), file.problem()));
        return false;
    }
    ParameterFile::LoadParameterSet(m_form, file);
    m_feedback.prompter().information(QStringLiteral("Get Parameters successfully!"));
    return true;
}

void ParameterFileActions::SaveParameters()
{
    save(Settings::configPath(m_state.WorkDir));
}

bool ParameterFileActions::GetParameters()
{
    return load(Settings::configPath(m_state.WorkDir));
}

void ParameterFileActions::SaveAs()
{
    // No value returns without a message; an empty value warns.
    const std::optional<QString> chosen = m_feedback.prompter().saveFileName(m_state.WorkDir);
    if (!chosen)
        return;
    if (chosen->isEmpty()) {
        m_feedback.prompter().warning(kNoFileName);
        return;
    }
    // The log names this renamed path, so a chosen "site1.txt" is logged as site1.ini.
    const QString path = withIniExtension(*chosen);
    save(path);
    m_feedback.appendLog(QStringLiteral("成功保存参数文件：") + fullName(path));
}

bool ParameterFileActions::LoadFile()
{
    const std::optional<QString> chosen = m_feedback.prompter().openFileName(m_state.WorkDir);
    // Unlike SaveAs, both no value and an empty value warn here.
    if (!chosen || chosen->isEmpty()) {
        // The tool has always said this when the open dialog is left without a file.
        m_feedback.prompter().warning(kNoFileName);
        return false;
    }
    if (!load(*chosen))
        return false;
    m_feedback.appendLog(QStringLiteral("成功读取参数文件：") + fullName(*chosen));
    return true;
}
