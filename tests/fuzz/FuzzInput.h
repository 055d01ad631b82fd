#pragma once
// FuzzInput: the fuzzer's bytes read as a few choices followed by blocks. A block is a length
// byte and that many bytes (fewer at the end of the input); the length 255 takes the rest, so
// that long blocks stay reachable.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {}

    [[nodiscard]] bool atEnd() const { return m_pos >= m_size; }

    // The next byte, or 0 past the end.
    [[nodiscard]] uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }

    [[nodiscard]] QByteArray block()
    {
        const uint8_t length = byte();
        const size_t left = m_size - m_pos;
        const size_t n = (length == 255 || length > left) ? left : length;
        QByteArray bytes(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return bytes;
    }

    // Everything not read yet.
    [[nodiscard]] QByteArray rest()
    {
        QByteArray bytes(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
