// Writes ding.wav: a short two-tone chime that fades out (16-bit mono PCM).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put16(std::FILE* out, std::uint16_t value) {
    const unsigned char bytes[] = {static_cast<unsigned char>(value & 0xff),
                                   static_cast<unsigned char>(value >> 8)};
    std::fwrite(bytes, 1, 2, out);
}

void put32(std::FILE* out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeding OUTPUT.wav\n");
        return 2;
    }
    constexpr int kRate = 22050;
    constexpr double kSeconds = 0.8;
    constexpr double kPi = 3.14159265358979323846;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate * kSeconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double tone = 0.6 * std::sin(2 * kPi * 1318.5 * t) * std::exp(-5.0 * t) +
                            0.4 * std::sin(2 * kPi * 987.8 * t) * std::exp(-3.5 * t);
        samples[i] = static_cast<std::int16_t>(attack * tone * 0.8 * 32767);
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        return 1;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, out);
    put32(out, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, out);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    std::fwrite("data", 1, 4, out);
    put32(out, dataBytes);
    for (std::int16_t sample : samples) {
        put16(out, static_cast<std::uint16_t>(sample));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
