#pragma once

// The larger of lo and v, then the smaller of that and hi: hi wins when lo exceeds hi.
inline double ClipFloat(double v, double lo, double hi) {
    const double low = v > lo ? v : lo;
    return low < hi ? low : hi;
}
inline double MaxFloat(double a, double b) {
    return a > b ? a : b;
}
// The smaller of the two.
inline double MixFloat(double a, double b) {
    return a < b ? a : b;
}
