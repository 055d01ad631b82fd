#pragma once
// NumberList: the SMS target numbers of SimCode.txt, the file in the working directory that group
// sending walks through and that the target number box offers: one number a line, CRLF, GBK.
//
// The lines are kept whole for the editor, blank ones included; the entries are the lines that
// hold more than white space, in file order, as they stand (any text counts as a number).
// Reading takes CRLF, a lone LF or a lone CR as a line end, and a last line without an end as a
// line; writing ends every line with CRLF. The editor's text splits the same way, so a file read
// into the editor and saved again keeps its lines, blank ones at its end included.

#include "store/PrivateProfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class NumberList final
{
public:
    // A number list is a short text file: anything beyond the settings files' cap is no list.
    static constexpr qint64 kMaxFileSize = PrivateProfile::kMaxFileSize;

    enum class Status
    {
        Missing,    // no file: an empty list, and no error
        Read,       // read whole
        Unreadable, // there, but not to be read (a folder, no permission, beyond the size cap)
    };

    // A line that GBK cannot hold: its number (from 1), its text and the characters it lacks.
    struct Unencodable
    {
        int line = 0;
        QString text;
        QString characters;
    };

    explicit NumberList(QStringList lines = {});

    [[nodiscard]] static QString fileName() { return QStringLiteral("SimCode.txt"); }
    [[nodiscard]] static QString path(const QString& dir);

    // SimCode.txt in dir. A missing file is an empty list; a file that cannot be read gives
    // Unreadable with its reason, and no lines.
    [[nodiscard]] static NumberList read(const QString& dir);
    // A file's bytes (GBK; invalid sequences become U+FFFD).
    [[nodiscard]] static NumberList fromBytes(const QByteArray& bytes);
    // The lines of a multi-line editor's text.
    [[nodiscard]] static NumberList fromEditorText(QStringView text);

    [[nodiscard]] Status status() const { return m_status; }
    // Why the file could not be read, in either language ("" when it could).
    [[nodiscard]] QString problem(bool english) const;

    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    [[nodiscard]] QStringList entries() const;
    // The lines as an editor holds them: each ended by a line feed.
    [[nodiscard]] QString editorText() const;

    // The first line GBK cannot hold, if any: written, its characters would be lost as '?'.
    [[nodiscard]] std::optional<Unencodable> firstUnencodable() const;
    // The file's bytes: every line in GBK with CRLF after it; nothing when a line does not fit.
    [[nodiscard]] std::optional<QByteArray> encoded() const;
    // Replaces SimCode.txt in dir in one step. Throws OperationError "Unable to write to <file>"
    // with the reason when that fails (a line GBK cannot hold included); the old file is then
    // whole.
    void write(const QString& dir) const;

    [[nodiscard]] static bool isBlank(QStringView line);

private:
    enum class Problem
    {
        None,
        NotAFile,
        TooLarge,
        System, // the system's words, in m_reason
    };

    [[nodiscard]] static NumberList unreadable(Problem problem, QString reason = {});
    [[nodiscard]] static QStringList splitLines(QStringView text);

    Status m_status = Status::Read;
    Problem m_problem = Problem::None;
    QString m_reason;
    QStringList m_lines;
};
