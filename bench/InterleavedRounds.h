#pragma once

// Runs the things a benchmark compares alternately, round by round, so that
// a noisy shared machine slows both alike, and reports the median of the
// per-round figures.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Seconds one call of work takes.
template <typename Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Comparison
{
    double candidateSeconds = 0;  // median
    double baselineSeconds = 0;   // median
    double ratio = 0;             // median of candidate / baseline per round
};

// One warm-up round, then rounds of candidate and baseline in turn (which
// goes first alternates).
template <typename Candidate, typename Baseline>
Comparison compare(int rounds, Candidate&& candidate, Baseline&& baseline)
{
    candidate();
    baseline();
    std::vector<double> c, b, r;
    for (int i = 0; i < rounds; ++i) {
        double tc, tb;
        if (i % 2) {
            tb = secondsOf(baseline);
            tc = secondsOf(candidate);
        } else {
            tc = secondsOf(candidate);
            tb = secondsOf(baseline);
        }
        c.push_back(tc);
        b.push_back(tb);
        r.push_back(tc / tb);
    }
    return Comparison {median(c), median(b), median(r)};
}

} // namespace bench
