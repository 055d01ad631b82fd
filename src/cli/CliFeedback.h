#pragma once
// CliFeedback: the window's panels, log and boxes for dtuconfig-cli. Boxes and the operation
// panel's texts go to stderr as lines (with --quiet only warnings and errors); a question is
// answered as the command decided beforehand; a password comes from the password file. Every box
// is kept, in order, for the session to judge the outcome of a step.

#include "core/Feedback.h"
#include "core/Prompter.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class QTextStream;

class CliFeedback final : public QObject, public IFeedback, public IPrompter
{
    Q_OBJECT
public:
    enum class Kind
    {
        Information,
        Warning,
        Error,
        Question,
    };
    struct Box
    {
        Kind kind;
        QString text;
    };

    CliFeedback(QTextStream& messages, bool quiet, QObject* parent = nullptr);

    void setConfirmAnswer(bool yes) { m_answer = yes; }
    void setPassword(std::optional<QString> password) { m_password = std::move(password); }
    [[nodiscard]] const QList<Box>& boxes() const { return m_boxes; }
    // A line of the tool's own (not a box), to stderr.
    void say(const QString& line, bool evenWhenQuiet = false);

    // IFeedback
    void setStatus(StatusPanel panel, const QString& text) override;
    [[nodiscard]] QString status(StatusPanel panel) const override;
    void appendLog(const QString& line) override { m_log << line; }
    void clearLog() override { m_log.clear(); }
    [[nodiscard]] QStringList logLines() const override { return m_log; }
    [[nodiscard]] IPrompter& prompter() override { return *this; }

    // IPrompter
    void warning(const QString& text) override { box(Kind::Warning, text); }
    void information(const QString& text) override { box(Kind::Information, text); }
    void error(const QString& text) override { box(Kind::Error, text); }
    [[nodiscard]] bool confirm(const QString& text) override;
    [[nodiscard]] std::optional<QString> password(const QString& title,
                                                  const QString& prompt) override;
    [[nodiscard]] std::optional<QString> openFileName(const QString&) override { return {}; }
    [[nodiscard]] std::optional<QString> saveFileName(const QString&) override { return {}; }
    [[nodiscard]] std::optional<QString> saveTextFileName(const QString&) override { return {}; }

Q_SIGNALS:
    // A box was shown or a panel changed: the session looks at where its step stands.
    void told();

private:
    void box(Kind kind, const QString& text);

    QTextStream& m_messages;
    bool m_quiet;
    bool m_answer = false;
    std::optional<QString> m_password;
    QString m_status[3];
    QStringList m_log;
    QList<Box> m_boxes;
};
