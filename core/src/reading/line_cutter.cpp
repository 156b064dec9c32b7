/*
 * Removes carriage returns from a line's bytes, either into a copy or in place. Lines without a
 * carriage return are returned unchanged.
 */
#include "reading/line_cutter.h"

namespace tally {

std::string_view WithoutCarriageReturns(const char* data, std::size_t size, std::string& scratch) {
    // The usual CR LF line end leaves one carriage return at the end: drop it without copying.
    if (size > 0 && data[size - 1] == '\r')
        --size;
    const char* carriageReturn = FindByte(data, data + size, '\r');
    if (!carriageReturn)
        return {data, size};
    // The scratch copy takes the bytes before the first carriage return, then the rest without any
    // carriage returns. For example, "a\rb\r" has its trailing CR dropped, leaving size 3, and
    // becomes "ab".
    scratch.assign(data, carriageReturn);
    for (std::size_t i = scratch.size() + 1; i < size; ++i)
        if (data[i] != '\r')
            scratch += data[i];
    return scratch;
}

std::string_view DropCarriageReturns(char* data, std::size_t size) {
    if (size > 0 && data[size - 1] == '\r')
        --size;
    const char* carriageReturn = FindByte(data, data + size, '\r');
    if (!carriageReturn)
        return {data, size};
    // The write position never passes the read position, so compacting overwrites only bytes that
    // have already been read.
    char* out = data + (carriageReturn - data);
    for (const char* in = carriageReturn + 1; in < data + size; ++in)
        if (*in != '\r')
            *out++ = *in;
    return {data, static_cast<std::size_t>(out - data)};
}

}  // namespace tally
