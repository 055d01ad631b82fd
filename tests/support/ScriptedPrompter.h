#pragma once
// ScriptedPrompter: answers the tool's modal boxes from a script and records everything asked.

#include "core/Prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class ScriptedPrompter final : public IPrompter
{
public:
    enum class Kind
    {
        Warning,
        Information,
        Error,
        Confirm,
        Password,
        OpenFile,
        SaveFile,
        SaveTextFile
    };

    struct Asked
    {
        Kind kind;
        QString text;  // the message, or the prompt of the password box
        QString title; // the password box's title
    };

    void warning(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    [[nodiscard]] bool confirm(const QString& text) override;
    [[nodiscard]] std::optional<QString> password(const QString& title,
                                                  const QString& prompt) override;
    [[nodiscard]] std::optional<QString> openFileName(const QString& dir) override;
    [[nodiscard]] std::optional<QString> saveFileName(const QString& dir) override;
    [[nodiscard]] std::optional<QString> saveTextFileName(const QString& dir) override;

    // Script: answers are taken in order; without one, confirm says No, password and file
    // dialogs are cancelled.
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> passwordAnswers;
    std::deque<std::optional<QString>> fileAnswers; // nothing: the dialog is cancelled
    // Runs while a box is "open" (a nested event loop would let timers tick there).
    std::function<void(const Asked&)> onAsked;

    std::vector<Asked> asked;

    [[nodiscard]] QStringList texts() const;
    [[nodiscard]] QStringList texts(Kind kind) const;
    void clear() { asked.clear(); }

private:
    [[nodiscard]] std::optional<QString> fileAnswer();
    void record(Kind kind, const QString& text, const QString& title = {});
};
