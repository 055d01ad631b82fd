// libFuzzer target for the private-profile layer: any bytes are read as an .ini file, a few keys
// are read, and one key is written. Every byte of the file outside the line of that key must come
// back as it was (a new key only adds whole lines), and the file written must read back the value.
// Any other outcome aborts the run.
#include "store/PrivateProfile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& before, const QByteArray& after)
{
    std::fprintf(stderr, "%s\nbefore: %s\nafter:  %s\n", what, before.toHex(' ').constData(),
                 after.toHex(' ').constData());
    std::abort();
}

const char* const kSections[] = {"info", "Network", "LocalParameters", "a", "INFO"};
const char* const kKeys[] = {"COM", "k", "GPRSID", "BaudRate", "x"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t selector = data[0];
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString section = QLatin1String(kSections[selector % 5]);
    const QString key = QLatin1String(kKeys[(selector / 5) % 5]);
    // A value of printable characters, from the file's own bytes.
    QString value;
    for (qsizetype i = 0; i < file.size() && value.size() < (selector & 0x0F); ++i)
        value += QChar(0x20 + quint8(file[i]) % 0x5F);
    if (selector & 0x80)
        value = value.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    // Blanks around a value are not kept by the file's form.
    value = value.trimmed();

    PrivateProfile profile(QStringLiteral("fuzz.ini"), file);
    for (const char* s : kSections) {
        for (const char* k : kKeys) {
            (void)profile.readString(QLatin1String(s), QLatin1String(k), {});
            (void)profile.readInteger(QLatin1String(s), QLatin1String(k), 0);
        }
    }
    if (profile.contents() != file)
        fail("reading changed the file", file, profile.contents());

    profile.writeString(section, key, value);
    const QByteArray after = profile.contents();
    // What differs lies between the common start and the common end.
    qsizetype head = 0;
    while (head < file.size() && head < after.size() && file[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < file.size() - head && tail < after.size() - head &&
           file[file.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QByteArray removed = file.mid(head, file.size() - head - tail);
    // Only the content of the key's one line may go; every line end stays.
    if (removed.contains('\n'))
        fail("a line the write does not concern changed", file, after);

    const PrivateProfile again(QStringLiteral("fuzz.ini"), after);
    const QString read = again.readString(section, key, QStringLiteral("\x01missing"));
    // A value in quotes reads back without them, as the Windows API reads it.
    QString expected = value;
    if (expected.size() >= 2 && (expected.front() == u'"' || expected.front() == u'\'') &&
        expected.back() == expected.front())
        expected = expected.mid(1, expected.size() - 2);
    if (read != expected)
        fail("the value written does not read back", file, after);
    return 0;
}
