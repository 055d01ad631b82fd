#pragma once
// PrivateProfile: a Windows-style private-profile (.ini) file, read and written one key at a time.
//
// Section and key names match without regard to case; reading never creates the file; a missing
// file, section or key gives the caller's default. The file is read once and indexed (its
// sections, and its key lines with a hash of their names), so a lookup does not scan the file.
//
// Writing changes only the lines of the keys written (a key written with the value it already
// has is no change at all), adds new keys at the end of their section and new sections at the
// end; every other byte of the file stays as it was, line ends included. A new line takes the
// line end of its neighbours; a file the layer creates uses CRLF.
//
// Files are GBK, the system code page of the Chinese Windows PCs these files come from; a file
// that begins with the UTF-8 byte-order mark is read and written as UTF-8 and keeps its mark.
//
// commit() replaces the file in one step (a temporary file beside it, then a rename; in a folder
// that cannot take one, the file is written in place), keeping its owner, group and mode. A
// read-only file is never written.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class PrivateProfile
{
public:
    // Files beyond this size are not read (their keys give the defaults) and never rewritten.
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

    enum class Status
    {
        Missing,    // no file: every key gives its default
        Read,       // read and indexed
        Unreadable, // there, but not to be read (a folder, no permission, beyond the size cap)
    };

    explicit PrivateProfile(QString path);
    // A file's contents already in memory (a fuzz target, a test); commit() writes them to path.
    PrivateProfile(QString path, QByteArray contents);

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] Status status() const { return m_status; }
    // Why the file could not be read, in the system's words ("" when it could).
    [[nodiscard]] const QString& problem() const { return m_problem; }
    [[nodiscard]] bool isUtf8() const { return m_utf8; }

    // The key is in the file (or was written), whatever its value.
    [[nodiscard]] bool contains(const QString& section, const QString& key) const
    {
        return storedValue(section, key).has_value();
    }
    [[nodiscard]] QString readString(const QString& section, const QString& key,
                                     const QString& defaultValue) const;
    // Decimal (with a sign), or hexadecimal after "$" or "0x"; anything else gives the default.
    [[nodiscard]] qint32 readInteger(const QString& section, const QString& key,
                                     qint32 defaultValue) const;
    // Stored as an integer: 0 is false, any other number true.
    [[nodiscard]] bool readBool(const QString& section, const QString& key,
                                bool defaultValue) const;

    // Change the copy in memory; commit() writes it.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);
    void writeBool(const QString& section, const QString& key, bool value);

    // The file as commit() would write it.
    [[nodiscard]] QByteArray contents() const { return render(); }

    // Replaces the file with the copy in memory; nothing happens when nothing was changed.
    // Throws OperationError "Unable to write to <file>" with the reason when that fails; the file
    // is then as it was.
    void commit();

    // Parses an integer the way the settings file reads one; nothing for text that is no number.
    [[nodiscard]] static std::optional<qint32> parseInteger(const QString& text);

private:
    struct Section
    {
        qsizetype header = 0; // offset of the header line
        qsizetype body = 0;   // offset after the header line
        qsizetype end = 0;    // offset of the next header, or the end of the file
        quint32 nameHash = 0;
        qsizetype nameStart = 0;
        qsizetype nameSize = 0;
    };
    struct KeyLine
    {
        quint32 start = 0; // offset of the line (files are capped far below 4 GiB)
        quint32 hash = 0;  // of the key's name, case folded
    };
    struct Location
    {
        const Section* section = nullptr; // first section of that name
        qsizetype keyLine = -1;           // start of the first line of that key in it
    };
    // A section the file does not have yet, appended at its end.
    struct NewSection
    {
        QByteArray header;
        std::vector<QByteArray> lines;
    };

    void load();
    void take(QByteArray contents);
    void index();
    [[nodiscard]] Location locate(const QString& section, const QString& key) const;
    [[nodiscard]] std::optional<QString> storedValue(const QString& section,
                                                     const QString& key) const;
    [[nodiscard]] QByteArrayView lineAt(qsizetype start) const;
    [[nodiscard]] QByteArray eolAt(qsizetype start) const;
    [[nodiscard]] qsizetype insertionPoint(const Section& section) const;
    [[nodiscard]] QString decode(QByteArrayView bytes) const;
    [[nodiscard]] QByteArray encode(const QString& text) const;
    [[nodiscard]] QByteArray render() const;
    [[nodiscard]] static QString writtenKey(const QString& section, const QString& key);

    QString m_path;
    Status m_status = Status::Missing;
    QString m_problem;
    QByteArray m_data; // the file as it was read, every byte
    bool m_utf8 = false;
    QByteArray m_eol = "\r\n"; // the first line's end, for lines that have no neighbour
    std::vector<Section> m_sections;
    std::vector<KeyLine> m_keys;

    // The changes, applied on commit.
    std::map<qsizetype, QByteArray> m_replaced;              // line start -> new content
    std::map<qsizetype, std::vector<QByteArray>> m_inserted; // offset -> new lines
    std::vector<NewSection> m_newSections;
    QHash<QString, QString> m_written; // what reads see of the changes
};
