/*
 * Holds the lines of the number file and moves them between GBK bytes on disk, editor text and the
 * entries offered in the target box. read checks existence, type and size before reading, then
 * fromBytes decodes and splitLines breaks the text; fromEditorText uses the same splitter. encoded
 * joins the lines with CRLF and refuses text that does not survive a GBK round trip, and both
 * write and firstUnencodable build on it. A list made by unreadable carries a problem and a reason
 * but no lines.
 */
#include "sms/NumberList.h"

#include "core/OperationError.h"
#include "store/CodePage.h"
#include "store/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

bool isAscii(QStringView text)
{
    // Pure ASCII text needs no round trip through the code page, which the checks below use as a
    // shortcut.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether the text comes back from GBK as it went in. A character GBK lacks comes back as '?',
// which a reader of the file could not tell from a real one.
bool fitsGbk(QStringView text)
{
    if (isAscii(text))
        return true;
    const QString original = text.toString();
    return CodePage::fromAnsi(CodePage::toAnsi(original)) == original;
}

// The characters of a line that GBK lacks, each once, a surrogate pair as one character.
QString missingCharacters(QStringView line)
{
    QString missing;
    for (qsizetype i = 0; i < line.size();) {
        // A valid surrogate pair is taken as one character so it is tested and reported whole; a
        // lone surrogate is taken alone.
        const qsizetype n =
            line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QStringView character = line.sliced(i, n);
        // Each character is tested by itself, and one already listed is not added again, so a
        // missing character that appears three times is listed once.
        if (!fitsGbk(character) && !missing.contains(character))
            missing += character;
        i += n;
    }
    return missing;
}

} // namespace

NumberList::NumberList(QStringList lines)
    : m_lines(std::move(lines))
{}

QString NumberList::path(const QString& dir)
{
    return QDir(dir).filePath(fileName());
}

NumberList NumberList::unreadable(Problem problem, QString reason)
{
    NumberList list;
    list.m_status = Status::Unreadable;
    list.m_problem = problem;
    list.m_reason = std::move(reason);
    return list;
}

NumberList NumberList::read(const QString& dir)
{
    const QString file = path(dir);
    const QFileInfo info(file);
    // No file is not an error: the list is empty with status Missing.
    if (!info.exists()) {
        NumberList list;
        list.m_status = Status::Missing;
        return list;
    }
    if (!info.isFile())
        return unreadable(Problem::NotAFile);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (info.size() > kMaxFileSize)
        return unreadable(Problem::TooLarge);
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return unreadable(Problem::System, input.errorString());
    const QByteArray bytes = input.readAll();
    // A read error after a successful open is reported with the system's reason, the same way as a
    // failed open.
    if (input.error() != QFileDevice::NoError)
        return unreadable(Problem::System, input.errorString());
    // It may have grown since it was looked at.
    if (bytes.size() > kMaxFileSize)
        return unreadable(Problem::TooLarge);
    return fromBytes(bytes);
}

NumberList NumberList::fromBytes(const QByteArray& bytes)
{
    // GBK's second bytes are 0x40 and above: a CR or LF byte is always a line end, so the text
    // can be decoded whole and split afterwards.
    return NumberList(splitLines(CodePage::fromAnsi(bytes)));
}

NumberList NumberList::fromEditorText(QStringView text)
{
    return NumberList(splitLines(text));
}

QStringList NumberList::splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    // Trace of the text a, CR, LF, b, CR, c: at the CR after a the LF is skipped, b ends at the
    // lone CR, and c, having no line end, is appended after the loop, giving a, b, c. A then LF LF
    // gives a and an empty line, and empty text gives no lines.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // A CR directly followed by LF is one line end, not two; skipping the LF keeps an empty
        // line from appearing between them.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text ending in a line end adds nothing here, so the final line feed of editorText does not
    // come back as an extra blank line.
    if (start < text.size())
        lines.append(text.sliced(start).toString());
    return lines;
}

QString NumberList::problem(bool english) const
{
    switch (m_problem) {
    case Problem::None:
        return {};
    case Problem::NotAFile:
        return english ? QStringLiteral("it is not a file") : QStringLiteral("它不是文件");
    case Problem::TooLarge: {
        // Whole MiB, rounded down by integer division.
        const qint64 mib = kMaxFileSize / (1024 * 1024);
        return english ? QStringLiteral("it is larger than %1 MiB").arg(mib)
                       : QStringLiteral("文件大于%1 MiB").arg(mib);
    }
    case Problem::System:
        break;
    }
    // Only System problems reach here, returning the reason read stored in the system's own words.
    return m_reason;
}

bool NumberList::isBlank(QStringView line)
{
    // An empty line counts as blank, since all_of over no characters is true.
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); });
}

QStringList NumberList::entries() const
{
    QStringList entries;
    entries.reserve(m_lines.size());
    for (const QString& line : m_lines) {
        if (!isBlank(line))
            entries.append(line);
    }
    return entries;
}

QString NumberList::editorText() const
{
    // Counts each line plus its line feed so the text is allocated once.
    qsizetype size = 0;
    for (const QString& line : m_lines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString& line : m_lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    return text;
}

std::optional<NumberList::Unencodable> NumberList::firstUnencodable() const
{
    // When the whole text encodes, no line needs checking; otherwise each line is tested alone,
    // and the first that fails is returned.
    if (encoded())
        return std::nullopt;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines.at(i);
        if (!fitsGbk(line))
            return Unencodable{static_cast<int>(i + 1), line, missingCharacters(line)};
    }
    return std::nullopt;
}

std::optional<QByteArray> NumberList::encoded() const
{
    QString text;
    for (const QString& line : m_lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    QByteArray bytes = CodePage::toAnsi(text);
    // The decoded bytes are compared with the text; a character GBK lacks comes back as '?' and
    // makes them differ.
    if (!isAscii(text) && CodePage::fromAnsi(bytes) != text)
        return std::nullopt;
    return bytes;
}

void NumberList::write(const QString& dir) const
{
    const QString file = path(dir);
    const std::optional<QByteArray> bytes = encoded();
    if (!bytes) {
        const std::optional<Unencodable> bad = firstUnencodable();
        throw OperationError::unableToWrite(
            file, QStringLiteral("line %1 holds characters that GBK cannot hold")
                      .arg(bad ? bad->line : 0));
    }
    FileReplacement::Replace(file, *bytes);
}
