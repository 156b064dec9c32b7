#include "reading/line_cutter.h"

namespace tally {

std::string_view WithoutCarriageReturns(const char* data, std::size_t size, std::string& scratch) {
    // The usual CR LF line end leaves one carriage return at the end: drop it without copying.
    if (size > 0 && data[size - 1] == '\r')
        --size;
    const void* carriageReturn = std::memchr(data, '\r', size);
    if (!carriageReturn)
        return {data, size};
    scratch.assign(data, static_cast<const char*>(carriageReturn));
    for (std::size_t i = scratch.size() + 1; i < size; ++i)
        if (data[i] != '\r')
            scratch += data[i];
    return scratch;
}

std::string_view DropCarriageReturns(char* data, std::size_t size) {
    if (size > 0 && data[size - 1] == '\r')
        --size;
    auto* carriageReturn = static_cast<char*>(std::memchr(data, '\r', size));
    if (!carriageReturn)
        return {data, size};
    char* out = carriageReturn;
    for (const char* in = carriageReturn + 1; in < data + size; ++in)
        if (*in != '\r')
            *out++ = *in;
    return {data, static_cast<std::size_t>(out - data)};
}

}  // namespace tally
