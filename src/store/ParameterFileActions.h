#pragma once
// ParameterFileActions: the four menu entries of parameter files: "保存参数值" and "调用所有参数"
// (the parameter set in Config.ini), "参数另存为..." and "加载参数文件..." (a file the user
// names in the save and open dialogs). Their messages and log lines are the tool's, some English
// and some Chinese in both languages.

#include <QString>

class IFeedback;
class IFormView;
struct ProgramState;

class ParameterFileActions
{
public:
    ParameterFileActions(const ProgramState& state, IFormView& form, IFeedback& feedback);

    // The loads are true when a file's values went into the fields.
    void SaveParameters();              // into Config.ini
    [[nodiscard]] bool GetParameters(); // from Config.ini
    void SaveAs();
    [[nodiscard]] bool LoadFile();

    // The name the file is saved under: its extension, when it is not exactly ".ini", replaced
    // by ".ini" ("site1", "site1.txt" and "site1.INI" all give "site1.ini").
    [[nodiscard]] static QString withIniExtension(const QString& name);

private:
    // Saves; throws OperationError when the file cannot be written (nothing is then changed).
    void save(const QString& path);
    // Loads and tells; false when the file cannot be read (an error box names it and why).
    bool load(const QString& path);

    const ProgramState& m_state;
    IFormView& m_form;
    IFeedback& m_feedback;
};
