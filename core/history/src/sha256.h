#pragma once
// SHA-256 (FIPS 180-4), fed in pieces: the identity of a fight's bytes and of a reference list.

#include <array>
#include <cstdint>
#include <string_view>

namespace tally::history {

class Sha256 {
  public:
    Sha256();
    void Add(std::string_view bytes);
    std::array<unsigned char, 32> Finish();

  private:
    void Compress(const unsigned char* block);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace tally::history
