#pragma once

// Value noise shared by the generators of the built-in pictures.

#include <cmath>
#include <cstdint>
#include <vector>

/// Value noise on a lattice that wraps every `period` cells, so pictures
/// built from it tile without seams. `state` seeds the generator (each
/// picture set mixes its own seeds into it).
class TArtNoise
{
public:
    TArtNoise(uint32_t state, int period)
        : FPeriod(period)
        , FValues(static_cast<size_t>(period) * period)
    {
        uint32_t s = state;
        for (double& v : FValues) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            v = (s & 0xFFFFFF) / double(0xFFFFFF);
        }
    }
    /// Smooth noise at (x, y) in lattice units, 0..1.
    double At(double x, double y) const
    {
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = Smooth(x - x0);
        const double fy = Smooth(y - y0);
        const double a = V(x0, y0), b = V(x0 + 1, y0), c = V(x0, y0 + 1), d = V(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double V(int x, int y) const
    {
        const int px = ((x % FPeriod) + FPeriod) % FPeriod;
        const int py = ((y % FPeriod) + FPeriod) % FPeriod;
        return FValues[static_cast<size_t>(py) * FPeriod + px];
    }
    int FPeriod;
    std::vector<double> FValues;
};
