#include "store/PrivateProfile.h"

#include "core/OperationError.h"
#include "store/CodePage.h"
#include "store/FileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr qsizetype kUtf8MarkSize = 3;

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; });
}

// FNV-1a over case-folded UTF-16 units: the same for a name however its case is written.
quint32 foldHash(QStringView name)
{
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        h ^= c.toCaseFolded().unicode();
        h *= 16777619u;
    }
    return h;
}

quint32 asciiFoldHash(QByteArrayView name)
{
    quint32 h = 2166136261u;
    for (const char c : name) {
        h ^= quint8(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        h *= 16777619u;
    }
    return h;
}

QByteArray withoutLineBreaks(QByteArray bytes)
{
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// The content of a line without its line end: up to the LF, and a CR right before it.
qsizetype contentEnd(QByteArrayView data, qsizetype start)
{
    const qsizetype lf = data.indexOf('\n', start);
    if (lf < 0)
        return data.size();
    return lf > start && data[lf - 1] == '\r' ? lf - 1 : lf;
}

// The offset after the line end of the line that starts there.
qsizetype nextLine(QByteArrayView data, qsizetype start)
{
    const qsizetype lf = data.indexOf('\n', start);
    return lf < 0 ? data.size() : lf + 1;
}

// The name of a header line "[name]", or nothing.
std::optional<QByteArrayView> headerName(QByteArrayView line)
{
    const QByteArrayView t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.sliced(1, close - 1).trimmed();
}

bool isComment(QByteArrayView line)
{
    const QByteArrayView t = line.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

PrivateProfile::PrivateProfile(QString path)
    : m_path(std::move(path))
{
    load();
}

PrivateProfile::PrivateProfile(QString path, QByteArray contents)
    : m_path(std::move(path))
{
    take(std::move(contents));
}

// ---- reading --------------------------------------------------------------------------------

void PrivateProfile::load()
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    m_status = Status::Unreadable;
    if (!info.isFile()) {
        m_problem = QStringLiteral("it is not a file");
        return;
    }
    if (info.size() > kMaxFileSize) {
        m_problem = QStringLiteral("it is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024));
        return;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = file.errorString();
        return;
    }
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_problem = file.errorString();
        return;
    }
    take(std::move(contents));
}

void PrivateProfile::take(QByteArray contents)
{
    m_data = std::move(contents);
    m_data.squeeze(); // a file read whole may come with room to spare
    m_status = Status::Read;
    m_utf8 = m_data.startsWith(kUtf8Mark);
    // Lines that have no neighbour take the first line's end.
    const qsizetype firstLf = m_data.indexOf('\n');
    if (firstLf >= 0)
        m_eol =
            firstLf > 0 && m_data.at(firstLf - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
    index();
}

void PrivateProfile::index()
{
    m_sections.clear();
    m_keys.clear();
    const QByteArrayView data = m_data;
    Section* current = nullptr;
    qsizetype start = m_utf8 ? kUtf8MarkSize : 0;
    while (start < data.size()) {
        const qsizetype end = contentEnd(data, start);
        const qsizetype next = nextLine(data, start);
        const QByteArrayView line = data.sliced(start, end - start);
        if (const auto name = headerName(line)) {
            if (current)
                current->end = start;
            Section s;
            s.header = start;
            s.body = next;
            s.end = data.size();
            s.nameStart = name->data() - data.data();
            s.nameSize = name->size();
            s.nameHash = isAscii(*name) ? asciiFoldHash(*name) : foldHash(decode(*name));
            m_sections.push_back(s);
            current = &m_sections.back();
        } else if (current && !isComment(line)) {
            if (const qsizetype eq = line.indexOf('='); eq >= 0) {
                const QByteArrayView key = line.first(eq).trimmed();
                m_keys.push_back(
                    {quint32(start), isAscii(key) ? asciiFoldHash(key) : foldHash(decode(key))});
            }
        }
        start = next;
    }
    // A vector grown by doubling can hold twice what it needs: a file of many short lines costs
    // its index, not twice that.
    m_keys.shrink_to_fit();
    m_sections.shrink_to_fit();
}

QString PrivateProfile::decode(QByteArrayView bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : CodePage::fromAnsi(bytes.data(), bytes.size());
}

QByteArray PrivateProfile::encode(const QString& text) const
{
    return m_utf8 ? text.toUtf8() : CodePage::toAnsi(text);
}

QByteArrayView PrivateProfile::lineAt(qsizetype start) const
{
    return QByteArrayView(m_data).sliced(start, contentEnd(m_data, start) - start);
}

QByteArray PrivateProfile::eolAt(qsizetype start) const
{
    const qsizetype end = contentEnd(m_data, start);
    return m_data.mid(end, nextLine(m_data, start) - end);
}

PrivateProfile::Location PrivateProfile::locate(const QString& section, const QString& key) const
{
    const auto matches = [this](qsizetype start, qsizetype size, const QString& wanted) {
        const QByteArrayView stored = QByteArrayView(m_data).sliced(start, size);
        if (isAscii(stored) && stored.size() != wanted.size())
            return false;
        return decode(stored).compare(wanted, Qt::CaseInsensitive) == 0;
    };
    Location loc;
    const quint32 sectionHash = foldHash(section);
    for (const Section& s : m_sections) {
        if (s.nameHash == sectionHash && matches(s.nameStart, s.nameSize, section)) {
            loc.section = &s;
            break;
        }
    }
    if (!loc.section)
        return loc;
    const quint32 keyHash = foldHash(key);
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), loc.section->body,
                               [](const KeyLine& k, qsizetype at) { return k.start < at; });
    for (; it != m_keys.end() && qsizetype(it->start) < loc.section->end; ++it) {
        if (it->hash != keyHash)
            continue;
        const QByteArrayView line = lineAt(it->start);
        const QByteArrayView name = line.first(line.indexOf('=')).trimmed();
        if (matches(name.data() - m_data.constData(), name.size(), key)) {
            loc.keyLine = it->start;
            break;
        }
    }
    return loc;
}

QString PrivateProfile::writtenKey(const QString& section, const QString& key)
{
    return section.toCaseFolded() + QChar(0) + key.toCaseFolded();
}

std::optional<QString> PrivateProfile::storedValue(const QString& section, const QString& key) const
{
    if (const auto it = m_written.constFind(writtenKey(section, key)); it != m_written.cend())
        return *it;
    const Location loc = locate(section, key);
    if (loc.keyLine < 0)
        return std::nullopt;
    const QByteArrayView line = lineAt(loc.keyLine);
    QByteArrayView value = line.sliced(line.indexOf('=') + 1).trimmed();
    // A value in matching quotes loses them, as the Windows API does.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return decode(value);
}

QString PrivateProfile::readString(const QString& section, const QString& key,
                                   const QString& defaultValue) const
{
    return storedValue(section, key).value_or(defaultValue);
}

std::optional<qint32> PrivateProfile::parseInteger(const QString& input)
{
    // Decimal with an optional sign, or 1 to 8 hex digits after "$" or "0x" (eight fill the 32
    // bits: $FFFFFFFF reads as -1); any other character anywhere makes it no number.
    const QString text = input.trimmed();
    QStringView hex;
    if (text.startsWith(u'$'))
        hex = QStringView(text).sliced(1);
    else if (text.startsWith(u"0x", Qt::CaseInsensitive))
        hex = QStringView(text).sliced(2);
    if (hex.data()) {
        if (hex.isEmpty() || hex.size() > 8 || !std::all_of(hex.begin(), hex.end(), isHexDigit))
            return std::nullopt;
        return static_cast<qint32>(hex.toUInt(nullptr, 16));
    }
    QStringView digits = text;
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.sliced(1);
    if (digits.isEmpty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }))
        return std::nullopt;
    const qint64 value = (negative ? -1 : 1) * digits.toLongLong();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

qint32 PrivateProfile::readInteger(const QString& section, const QString& key,
                                   qint32 defaultValue) const
{
    const auto raw = storedValue(section, key);
    if (!raw)
        return defaultValue;
    return parseInteger(*raw).value_or(defaultValue);
}

bool PrivateProfile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// ---- writing --------------------------------------------------------------------------------

qsizetype PrivateProfile::insertionPoint(const Section& section) const
{
    // After the last line of the section that is not blank: blank lines before the next section
    // stay before it.
    qsizetype point = section.body;
    for (qsizetype start = section.body; start < section.end; start = nextLine(m_data, start)) {
        if (!lineAt(start).trimmed().isEmpty())
            point = nextLine(m_data, start);
    }
    return std::min(point, section.end);
}

void PrivateProfile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QByteArray bytes = withoutLineBreaks(encode(value));
    const QString written = decode(bytes);
    // The value it has already: no change, so its bytes stay as they are (a text the code page
    // cannot give back exactly is never re-encoded).
    if (storedValue(section, key) == written)
        return;
    const QString id = writtenKey(section, key);
    const bool writtenBefore = m_written.contains(id);
    m_written.insert(id, written);

    const Location loc = locate(section, key);
    if (loc.keyLine >= 0) {
        const QByteArrayView line = lineAt(loc.keyLine);
        m_replaced[loc.keyLine] =
            line.first(line.indexOf('=')).trimmed().toByteArray() + '=' + bytes;
        return;
    }
    const QByteArray newLine = withoutLineBreaks(encode(key)) + '=' + bytes;
    const auto replaceOrAdd = [&](std::vector<QByteArray>& lines) {
        // A key added before and written again: its line changes, no second line comes.
        if (writtenBefore) {
            for (QByteArray& l : lines) {
                const QByteArray name = l.first(l.indexOf('='));
                if (decode(name).compare(key, Qt::CaseInsensitive) == 0) {
                    l = name + '=' + bytes; // the name as it was first written
                    return;
                }
            }
        }
        lines.push_back(newLine);
    };
    if (loc.section) {
        replaceOrAdd(m_inserted[insertionPoint(*loc.section)]);
        return;
    }
    for (NewSection& s : m_newSections) {
        if (decode(s.header.sliced(1, s.header.size() - 2)).compare(section, Qt::CaseInsensitive) ==
            0) {
            replaceOrAdd(s.lines);
            return;
        }
    }
    m_newSections.push_back({'[' + withoutLineBreaks(encode(section)) + ']', {newLine}});
}

void PrivateProfile::writeInteger(const QString& section, const QString& key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void PrivateProfile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray PrivateProfile::render() const
{
    QByteArray out;
    out.reserve(m_data.size() + 1024);
    qsizetype pos = 0;
    auto replaced = m_replaced.begin();
    auto inserted = m_inserted.begin();
    while (replaced != m_replaced.end() || inserted != m_inserted.end()) {
        // New lines at an offset come before a changed line that starts there.
        if (inserted != m_inserted.end() &&
            (replaced == m_replaced.end() || inserted->first <= replaced->first)) {
            const qsizetype at = inserted->first;
            out.append(QByteArrayView(m_data).sliced(pos, at - pos));
            // The line before gives its end to the new lines; the file's last line, which has
            // none, gets the file's first line's end, and so do they.
            QByteArray eol = m_eol;
            if (m_data.at(at - 1) == '\n')
                eol = at > 1 && m_data.at(at - 2) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
            else
                out.append(eol);
            for (const QByteArray& line : inserted->second)
                out.append(line).append(eol);
            pos = at;
            ++inserted;
        } else {
            const qsizetype at = replaced->first;
            out.append(QByteArrayView(m_data).sliced(pos, at - pos));
            out.append(replaced->second);
            pos = contentEnd(m_data, at); // the line keeps its own end
            ++replaced;
        }
    }
    out.append(QByteArrayView(m_data).sliced(pos));
    if (!m_newSections.empty()) {
        QByteArray eol = m_eol;
        if (out.endsWith("\r\n"))
            eol = "\r\n";
        else if (out.endsWith('\n'))
            eol = "\n";
        else if (!out.isEmpty() && out != kUtf8Mark)
            out.append(eol);
        for (const NewSection& s : m_newSections) {
            out.append(s.header).append(eol);
            for (const QByteArray& line : s.lines)
                out.append(line).append(eol);
        }
    }
    return out;
}

void PrivateProfile::commit()
{
    if (m_replaced.empty() && m_inserted.empty() && m_newSections.empty())
        return;
    // A file that could not be read is never overwritten with what little is known of it.
    if (m_status == Status::Unreadable)
        throw OperationError::unableToWrite(m_path, m_problem);
    const QByteArray bytes = render();
    FileReplacement::Replace(m_path, bytes);

    // The file is now what was written: later writes and reads go on from it.
    m_data = bytes;
    m_status = Status::Read;
    m_problem.clear();
    m_replaced.clear();
    m_inserted.clear();
    m_newSections.clear();
    m_written.clear();
    index();
}
