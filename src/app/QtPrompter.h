#pragma once
// QtPrompter: the production prompter: the tool's boxes with their captions, and Qt's standard
// buttons, whose texts follow Qt's translation (OK, Yes, No; 确定, 是, 否).

#include "core/Prompter.h"

class QWidget;

class QtPrompter final : public IPrompter
{
public:
    explicit QtPrompter(QWidget* parent = nullptr)
        : m_parent(parent)
    {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void warning(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    [[nodiscard]] bool confirm(const QString& text) override;
    [[nodiscard]] std::optional<QString> password(const QString& title,
                                                  const QString& prompt) override;
    [[nodiscard]] std::optional<QString> openFileName(const QString& dir) override;
    [[nodiscard]] std::optional<QString> saveFileName(const QString& dir) override;
    [[nodiscard]] std::optional<QString> saveTextFileName(const QString& dir) override;

private:
    QWidget* m_parent;
};
