#pragma once
// Feedback: what the logic tells the user besides the fields: the three status panels, the log
// pane on the right of the main window, and the modal boxes.

#include <QString>
#include <QStringList>

class IPrompter;

enum class StatusPanel
{
    Company = 0,
    Link = 1,
    Operation = 2
};

class IFeedback
{
public:
    virtual ~IFeedback() = default;

    virtual void setStatus(StatusPanel panel, const QString& text) = 0;
    [[nodiscard]] virtual QString status(StatusPanel panel) const = 0;

    virtual void appendLog(const QString& line) = 0;
    virtual void clearLog() = 0;
    [[nodiscard]] virtual QStringList logLines() const = 0;

    [[nodiscard]] virtual IPrompter& prompter() = 0;
};
