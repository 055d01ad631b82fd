/*
 * Setting a status overwrites that panel's slot in panels, so only the latest text of each panel
 * is kept, while log lines add up until clearLog. Prompts go to boxes, which records them and
 * answers from its scripted queues.
 */
#pragma once
// RecordingFeedback: status panels and log pane in memory, with a scripted prompter.

#include "ScriptedPrompter.h"
#include "core/Feedback.h"

#include <array>

class RecordingFeedback final : public IFeedback
{
public:
    void setStatus(StatusPanel panel, const QString& text) override
    {
        // The enum value indexes the three-slot array directly.
        panels[size_t(panel)] = text;
    }
    [[nodiscard]] QString status(StatusPanel panel) const override { return panels[size_t(panel)]; }
    void appendLog(const QString& line) override { log << line; }
    void clearLog() override { log.clear(); }
    [[nodiscard]] QStringList logLines() const override { return log; }
    [[nodiscard]] IPrompter& prompter() override { return boxes; }

    std::array<QString, 3> panels;
    QStringList log;
    ScriptedPrompter boxes;
};
