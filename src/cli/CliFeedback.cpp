#include "cli/CliFeedback.h"

#include <QTextStream>

CliFeedback::CliFeedback(QTextStream& messages, bool quiet, QObject* parent)
    : QObject(parent)
    , m_messages(messages)
    , m_quiet(quiet)
{}

void CliFeedback::say(const QString& line, bool evenWhenQuiet)
{
    if (m_quiet && !evenWhenQuiet)
        return;
    // The tool's texts break lines with CR LF for its boxes.
    QString text = line;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_messages << text << Qt::endl;
}

void CliFeedback::setStatus(StatusPanel panel, const QString& text)
{
    QString& kept = m_status[int(panel)];
    if (kept == text)
        return;
    // A search counts its steps in dots: one line for it, not one a tick.
    const auto stem = [](QString t) {
        while (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t;
    };
    const bool again = stem(kept) == stem(text);
    kept = text;
    if (panel == StatusPanel::Operation && !text.isEmpty() && !again)
        say(text);
    Q_EMIT told();
}

QString CliFeedback::status(StatusPanel panel) const
{
    return m_status[int(panel)];
}

void CliFeedback::box(Kind kind, const QString& text)
{
    m_boxes.append({kind, text});
    // The panel often said it already; a box says it once more only when it says more.
    if (kind != Kind::Information || text != m_status[int(StatusPanel::Operation)])
        say(text, kind == Kind::Warning || kind == Kind::Error);
    Q_EMIT told();
}

bool CliFeedback::confirm(const QString& text)
{
    // The command's options answered the window's questions before it ran: nothing to print.
    m_boxes.append({Kind::Question, text});
    Q_EMIT told();
    return m_answer;
}

std::optional<QString> CliFeedback::password(const QString&, const QString&)
{
    return m_password;
}
