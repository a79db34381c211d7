#include "src/songs/real_fft.h"

#include <cmath>

RealFft::RealFft(std::size_t size) : n(4) {
    while (n < size) n *= 2;
    const std::size_t half = n / 2;
    reversed.resize(half);
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < half) ++bits;
    for (std::size_t k = 0; k < half; ++k) {
        std::size_t r = 0;
        for (std::size_t b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
        reversed[k] = r;
    }
    twiddle.resize(half);
    for (std::size_t k = 0; k < half; ++k) {
        const double angle = -2.0 * M_PI * static_cast<double>(k) / static_cast<double>(n);
        twiddle[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    work.resize(half);
}

void RealFft::Power(const float* input, float* power) {
    // The n real samples are packed as n/2 complex ones (even samples real, odd imaginary), that
    // half-size transform is done in place, and the two interleaved spectra are pulled apart.
    const std::size_t half = n / 2;
    for (std::size_t k = 0; k < half; ++k) work[reversed[k]] = {input[2 * k], input[2 * k + 1]};
    for (std::size_t len = 2; len <= half; len *= 2) {
        const std::size_t stride = n / len;  // twiddles of the half-size transform are every other one
        for (std::size_t start = 0; start < half; start += len) {
            for (std::size_t j = 0; j < len / 2; ++j) {
                const std::complex<float> t = twiddle[j * stride] * work[start + j + len / 2];
                const std::complex<float> u = work[start + j];
                work[start + j] = u + t;
                work[start + j + len / 2] = u - t;
            }
        }
    }
    const float dc = work[0].real() + work[0].imag();
    const float nyquist = work[0].real() - work[0].imag();
    power[0] = dc * dc;
    power[half] = nyquist * nyquist;
    for (std::size_t k = 1; k < half; ++k) {
        const std::complex<float> a = work[k];
        const std::complex<float> b = std::conj(work[half - k]);
        const std::complex<float> even = 0.5f * (a + b);
        const std::complex<float> odd = std::complex<float>(0, -0.5f) * (a - b);
        const std::complex<float> bin = even + twiddle[k] * odd;
        power[k] = std::norm(bin);
    }
}
