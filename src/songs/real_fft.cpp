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
    // Plain arithmetic rather than complex products: those check for infinities on every multiply.
    for (std::size_t len = 2; len <= half; len *= 2) {
        const std::size_t stride = n / len;  // twiddles of the half-size transform are every other one
        const std::size_t span = len / 2;
        for (std::size_t start = 0; start < half; start += len) {
            std::complex<float>* a = &work[start];
            std::complex<float>* b = &work[start + span];
            for (std::size_t j = 0; j < span; ++j) {
                const float wr = twiddle[j * stride].real(), wi = twiddle[j * stride].imag();
                const float br = b[j].real(), bi = b[j].imag();
                const float tr = wr * br - wi * bi, ti = wr * bi + wi * br;
                const float ar = a[j].real(), ai = a[j].imag();
                a[j] = {ar + tr, ai + ti};
                b[j] = {ar - tr, ai - ti};
            }
        }
    }
    const float dc = work[0].real() + work[0].imag();
    const float nyquist = work[0].real() - work[0].imag();
    power[0] = dc * dc;
    power[half] = nyquist * nyquist;
    for (std::size_t k = 1; k < half; ++k) {
        const float ar = work[k].real(), ai = work[k].imag();
        const float br = work[half - k].real(), bi = -work[half - k].imag();
        const float er = 0.5f * (ar + br), ei = 0.5f * (ai + bi);   // spectrum of the even samples
        const float orr = 0.5f * (ai - bi), oi = -0.5f * (ar - br); // spectrum of the odd samples
        const float wr = twiddle[k].real(), wi = twiddle[k].imag();
        const float re = er + wr * orr - wi * oi, im = ei + wr * oi + wi * orr;
        power[k] = re * re + im * im;
    }
}
