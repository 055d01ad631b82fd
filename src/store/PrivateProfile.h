#pragma once
// PrivateProfile: a Windows-style private-profile (.ini) file, read and written one key at a time.
//
// Section and key names match without regard to case; reading never creates the file; a missing
// file, section or key gives the caller's default. Writing a key changes only that key's line (or
// adds the key or section) and leaves every other byte of the file as it was. Files are GBK.
// commit() replaces the file atomically, so a crash never leaves a half-written file.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class PrivateProfile
{
public:
    // Files beyond this size are not read (their keys give the defaults) and never rewritten.
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

    explicit PrivateProfile(QString path);

    [[nodiscard]] const QString& path() const { return m_path; }

    [[nodiscard]] QString readString(const QString& section, const QString& key,
                                     const QString& defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
    [[nodiscard]] qint32 readInteger(const QString& section, const QString& key,
                                     qint32 defaultValue) const;
    // Stored as an integer: 0 is false, any other number true.
    [[nodiscard]] bool readBool(const QString& section, const QString& key,
                                bool defaultValue) const;

    // Change the copy in memory; commit() writes it.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Replaces the file with the copy in memory (temporary file beside it, then rename).
    // Throws OperationError "Unable to write to <file>" when that fails.
    void commit();

    // Parses an integer the way the settings file reads one; nothing for text that is no number.
    [[nodiscard]] static std::optional<qint32> parseInteger(const QString& text);

private:
    struct Location
    {
        qsizetype sectionLine = -1; // header line of the first matching section
        qsizetype keyLine = -1;     // line of the first matching key inside it
        qsizetype insertAt = -1;    // where a new key of that section goes
    };

    void load();
    [[nodiscard]] Location locate(const QString& section, const QString& key) const;
    [[nodiscard]] std::optional<QString> rawValue(const QString& section, const QString& key) const;

    QString m_path;
    std::vector<QByteArray> m_lines; // without their line ends
    QByteArray m_eol = "\r\n";
    bool m_endsWithEol = true;
    bool m_tooLarge = false;
    bool m_dirty = false;
};
