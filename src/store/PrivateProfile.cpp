#include "store/PrivateProfile.h"

#include "core/OperationError.h"
#include "store/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArrayView trimmed(QByteArrayView line)
{
    return line.trimmed();
}

bool namesMatch(QByteArrayView stored, const QString& wanted)
{
    // Section and key names of these files are ASCII; compare bytes without a decoder then.
    bool ascii = true;
    for (QChar c : wanted)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        if (stored.size() != wanted.size())
            return false;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const auto a = static_cast<unsigned char>(stored[i]);
            if (a >= 0x80 || QChar::toLower(char16_t(a)) != QChar::toLower(wanted[i].unicode()))
                return false;
        }
        return true;
    }
    return CodePage::fromAnsi(stored.data(), stored.size()).compare(wanted, Qt::CaseInsensitive) ==
           0;
}

// The section name of a header line "[name]", or nothing.
std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed(t.sliced(1, close - 1));
}

bool isComment(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    return t.startsWith(';') || t.startsWith('#');
}

QByteArray withoutLineBreaks(QByteArray bytes)
{
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

} // namespace

PrivateProfile::PrivateProfile(QString path)
    : m_path(std::move(path))
{
    load();
}

void PrivateProfile::load()
{
    QFile file(m_path);
    const QFileInfo info(m_path);
    if (!info.exists() || !info.isFile())
        return;
    if (info.size() > kMaxFileSize) {
        m_tooLarge = true;
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    if (all.isEmpty())
        return;

    // The file keeps its own line ends: CRLF unless its first line ends in a bare LF.
    const qsizetype firstLf = all.indexOf('\n');
    if (firstLf >= 0)
        m_eol =
            (firstLf > 0 && all.at(firstLf - 1) == '\r') ? QByteArray("\r\n") : QByteArray("\n");
    m_endsWithEol = all.endsWith('\n');

    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype lf = all.indexOf('\n', start);
        const qsizetype end = lf < 0 ? all.size() : lf;
        qsizetype contentEnd = end;
        if (contentEnd > start && all.at(contentEnd - 1) == '\r')
            --contentEnd;
        m_lines.emplace_back(all.constData() + start, contentEnd - start);
        start = end + 1;
    }
}

PrivateProfile::Location PrivateProfile::locate(const QString& section, const QString& key) const
{
    Location loc;
    const auto count = static_cast<qsizetype>(m_lines.size());
    qsizetype i = 0;
    for (; i < count; ++i) {
        const auto name = sectionName(m_lines[size_t(i)]);
        if (name && namesMatch(*name, section)) {
            loc.sectionLine = i;
            break;
        }
    }
    if (loc.sectionLine < 0)
        return loc;

    loc.insertAt = loc.sectionLine + 1;
    for (i = loc.sectionLine + 1; i < count; ++i) {
        const QByteArrayView line = m_lines[size_t(i)];
        if (sectionName(line))
            break;
        if (trimmed(line).isEmpty())
            continue;
        loc.insertAt = i + 1; // after the last non-blank line of the section
        if (isComment(line))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (loc.keyLine < 0 && namesMatch(trimmed(line.first(eq)), key))
            loc.keyLine = i;
    }
    return loc;
}

std::optional<QString> PrivateProfile::rawValue(const QString& section, const QString& key) const
{
    const Location loc = locate(section, key);
    if (loc.keyLine < 0)
        return std::nullopt;
    const QByteArrayView line = m_lines[size_t(loc.keyLine)];
    QByteArrayView value = trimmed(line.sliced(line.indexOf('=') + 1));
    // A value in matching quotes loses them, as the Windows API does.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return CodePage::fromAnsi(value.data(), value.size());
}

QString PrivateProfile::readString(const QString& section, const QString& key,
                                   const QString& defaultValue) const
{
    return rawValue(section, key).value_or(defaultValue);
}

std::optional<qint32> PrivateProfile::parseInteger(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 value = 0;
    QStringView digits = text;
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits = digits.sliced(1);
    }
    if (digits.startsWith(u'$') || digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        digits = digits.sliced(digits.startsWith(u'$') ? 1 : 2);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        const quint64 hex = digits.toULongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Eight hex digits fill the 32 bits: $FFFFFFFF reads as -1.
        value = static_cast<qint32>(static_cast<quint32>(hex));
    } else {
        for (QChar c : digits)
            if (!c.isDigit() || c.unicode() > '9')
                return std::nullopt;
        value = digits.toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

qint32 PrivateProfile::readInteger(const QString& section, const QString& key,
                                   qint32 defaultValue) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return defaultValue;
    return parseInteger(*raw).value_or(defaultValue);
}

bool PrivateProfile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void PrivateProfile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QByteArray encodedValue = withoutLineBreaks(CodePage::toAnsi(value));
    const Location loc = locate(section, key);
    m_dirty = true;
    if (loc.keyLine >= 0) {
        QByteArray& line = m_lines[size_t(loc.keyLine)];
        const QByteArray storedKey =
            trimmed(QByteArrayView(line).first(line.indexOf('='))).toByteArray();
        line = storedKey + '=' + encodedValue;
        return;
    }
    const QByteArray keyLine = withoutLineBreaks(CodePage::toAnsi(key)) + '=' + encodedValue;
    if (loc.sectionLine >= 0) {
        m_lines.insert(m_lines.begin() + loc.insertAt, keyLine);
        if (size_t(loc.insertAt) == m_lines.size() - 1)
            m_endsWithEol = true;
        return;
    }
    m_lines.push_back('[' + withoutLineBreaks(CodePage::toAnsi(section)) + ']');
    m_lines.push_back(keyLine);
    m_endsWithEol = true;
}

void PrivateProfile::writeInteger(const QString& section, const QString& key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void PrivateProfile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void PrivateProfile::commit()
{
    if (!m_dirty)
        return;
    if (m_tooLarge)
        throw OperationError::unableToWrite(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw OperationError::unableToWrite(m_path);
    QByteArray all;
    qsizetype total = 0;
    for (const auto& line : m_lines)
        total += line.size() + m_eol.size();
    all.reserve(total);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        all += m_lines[i];
        if (i + 1 < m_lines.size() || m_endsWithEol)
            all += m_eol;
    }
    if (file.write(all) != all.size() || !file.commit())
        throw OperationError::unableToWrite(m_path);
    m_dirty = false;
}
