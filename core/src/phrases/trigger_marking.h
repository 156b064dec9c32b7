// The marking of the triggers, written once over the lanes of a vector: included (without a guard) in a
// namespace per instruction set that defines Lanes, where the compiler builds it for that set.

// Bit i: a trigger stands at position i of the kWidth at, whose kWidth + 1 bytes are all read. The
// compiler unrolls both loops, one test per trigger: spelling the tests out by hand gave the same code.
inline __attribute__((always_inline)) std::uint32_t TriggersAt(const char* at,
                                                               const Repeated<Lanes::kWidth>* table) {
    const Lanes::Vector firsts = Lanes::Load(at);
    const Lanes::Vector seconds = Lanes::Load(at + 1);
    Lanes::Vector any = Lanes::Zero();
#pragma GCC unroll 16
    for (std::size_t p = 0; p < kPairs.size(); ++p)
        any = Lanes::Or(any, Lanes::And(Lanes::Equal(firsts, Lanes::Row(table, p)),
                                        Lanes::Equal(seconds, Lanes::Row(table, kSecondsAt + p))));
#pragma GCC unroll 16
    for (std::size_t s = 0; s < kSingles.size(); ++s)
        any = Lanes::Or(any, Lanes::Equal(firsts, Lanes::Row(table, kSinglesAt + s)));
    return Lanes::Bits(any);
}

inline void MarkTriggers(const char* data, std::size_t size, std::uint64_t* triggers) {
    constexpr std::size_t kWidth = Lanes::kWidth;
    const Repeated<kWidth>* const table = Lanes::Table();
    std::size_t at = 0;
    for (; at + kWidth + 1 <= size; at += kWidth)
        triggers[at / 64] |= std::uint64_t{TriggersAt(data + at, table)} << (at % 64);
    if (at + 1 < size) {
        // The positions left, fewer than a vector's: tested from the line's last kWidth + 1 bytes, or
        // from a copy padded with zero bytes when the line is shorter. Their bits stay within one word,
        // as at is a multiple of kWidth.
        std::uint32_t bits;
        if (size >= kWidth + 1) {
            bits = TriggersAt(data + size - (kWidth + 1), table) >> (at - (size - (kWidth + 1)));
        } else {
            char padded[2 * kWidth] = {};
            std::memcpy(padded, data, size);
            bits = TriggersAt(padded, table);
        }
        triggers[at / 64] |= std::uint64_t{bits} << (at % 64);
    }
}
