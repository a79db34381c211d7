// RealFft: the spectrum of a block of real samples, for the charter's analysis. A plain radix-2
// transform of a fixed power-of-two size with its twiddles and bit-reversal made once, so a whole
// song can be transformed hop by hop without allocating; the charter needs nothing more than power
// spectra, and a library for it would bring far more than it gives.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

class RealFft {
public:
    // `size` is rounded up to a power of two, at least 4.
    explicit RealFft(std::size_t size);

    std::size_t Size() const { return n; }
    std::size_t Bins() const { return n / 2 + 1; }
    // The power (squared magnitude) of bins 0..Size()/2 of `input` (Size() samples) into `power`.
    void Power(const float* input, float* power);

private:
    std::size_t n;
    std::vector<std::size_t> reversed;          // bit-reversed index of each slot of the half-size transform
    std::vector<std::complex<float>> twiddle;    // e^(-2 pi i k / n), k < n / 2
    std::vector<std::complex<float>> work;
};
