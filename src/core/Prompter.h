#pragma once
// Prompter: the modal boxes and file dialogs of the tool, behind an interface so that tests can
// answer them from a script.

#include <QString>
#include <optional>

class IPrompter
{
public:
    virtual ~IPrompter() = default;

    // Warning box: caption "Warning", button "OK".
    virtual void warning(const QString& text) = 0;
    // Information box: caption "Information", button "OK".
    virtual void information(const QString& text) = 0;
    // Error box for errors that end an operation.
    virtual void error(const QString& text) = 0;
    // Confirmation box: caption "Confirm", buttons "Yes" and "No". True for Yes.
    [[nodiscard]] virtual bool confirm(const QString& text) = 0;
    // Input box with an empty entry field; nothing when cancelled.
    [[nodiscard]] virtual std::optional<QString> password(const QString& title,
                                                          const QString& prompt) = 0;
    // File dialogs filtered to *.ini (a name without extension gets ".ini"), starting in dir: the
    // name chosen, an empty one when the user gave none, nothing when cancelled.
    [[nodiscard]] virtual std::optional<QString> openFileName(const QString& dir) = 0;
    [[nodiscard]] virtual std::optional<QString> saveFileName(const QString& dir) = 0;
    // The save dialog for a text file (the frame monitor's session): filtered to *.txt, a name
    // without extension gets ".txt"; otherwise as saveFileName.
    [[nodiscard]] virtual std::optional<QString> saveTextFileName(const QString& dir) = 0;
};
