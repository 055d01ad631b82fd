/*
 * Every prompt is stored in asked, with its kind, text and title, and passed to onAsked before any
 * answer is taken. Confirm, password and file prompts then pop the front of their answer queue. An
 * empty queue answers as a cancelled dialog would, with false or nullopt. texts() lists the stored
 * texts, either all of them or those of one kind.
 */
#include "ScriptedPrompter.h"

void ScriptedPrompter::record(Kind kind, const QString& text, const QString& title)
{
    asked.push_back({kind, text, title});
    // The callback runs after the entry is stored, so it sees the entry in asked and can still
    // queue the answer to this very prompt.
    if (onAsked)
        onAsked(asked.back());
}

void ScriptedPrompter::warning(const QString& text)
{
    record(Kind::Warning, text);
}

void ScriptedPrompter::information(const QString& text)
{
    record(Kind::Information, text);
}

void ScriptedPrompter::error(const QString& text)
{
    record(Kind::Error, text);
}

bool ScriptedPrompter::confirm(const QString& text)
{
    record(Kind::Confirm, text);
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::password(const QString& title, const QString& prompt)
{
    record(Kind::Password, prompt, title);
    if (passwordAnswers.empty())
        return std::nullopt;
    // A queued nullopt stands for a cancelled dialog and is used up like any answer, so the next
    // call takes the entry after it.
    const bool cancelled = !passwordAnswers.front().has_value();
    const QString text = passwordAnswers.front().value_or(QString());
    passwordAnswers.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

std::optional<QString> ScriptedPrompter::fileAnswer()
{
    if (fileAnswers.empty())
        return std::nullopt;
    const bool cancelled = !fileAnswers.front().has_value();
    const QString name = fileAnswers.front().value_or(QString());
    fileAnswers.pop_front();
    if (cancelled)
        return std::nullopt;
    return name;
}

std::optional<QString> ScriptedPrompter::openFileName(const QString& dir)
{
    // The directory is recorded as the prompt text, and all three file dialogs draw on the single
    // fileAnswers queue in call order.
    record(Kind::OpenFile, dir);
    return fileAnswer();
}

std::optional<QString> ScriptedPrompter::saveFileName(const QString& dir)
{
    record(Kind::SaveFile, dir);
    return fileAnswer();
}

std::optional<QString> ScriptedPrompter::saveTextFileName(const QString& dir)
{
    record(Kind::SaveTextFile, dir);
    return fileAnswer();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto& a : asked)
        out << a.text;
    return out;
}

QStringList ScriptedPrompter::texts(Kind kind) const
{
    QStringList out;
    for (const auto& a : asked)
        if (a.kind == kind)
            out << a.text;
    return out;
}
