// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/smooth_latent.h"

#include <cmath>
#include <utility>

#include "platform/random.h"

namespace serix {

namespace {

// A search that never meets a stopping test ends here with its best trial so far.
constexpr int kMaxIterations = 1000;
// Random trials keep the search going up to this iteration.
constexpr int kRandomTrialBound = 51;

// The search over smoothing rates of one series x[1..np]; trial[1..3] are the current trial
// rates and trial[4] the newest one.
class RateSearch {
public:
    RateSearch(const float* x, float* smooth, int np, float& rate) : x_(x), smooth_(smooth), np_(np), rate_(rate) {}

    // Smooths with trial[j] into smooth_, and leaves its error sum in sse_.
    void Evaluate(int j) {
        const float r = trial_[j];
        rate_ = r;
        smooth_[1] = x_[1];
        for (int t = 2; t <= np_; ++t) smooth_[t] = r * x_[t] + (1.0f - r) * smooth_[t - 1];
        // One-step errors from period 3 on: period 2's forecast is the first value itself.
        float sse = 0.0f;
        for (int t = 3; t <= np_; ++t) {
            const float d = x_[t] - smooth_[t - 1];
            sse = static_cast<float>(static_cast<double>(d) * static_cast<double>(d) + static_cast<double>(sse));
        }
        sse_ = sse;
    }

    void SortTrials() {
        for (int j = 1; j <= 3; ++j)
            for (int m = j + 1; m <= 3; ++m)
                if (trial_[m] < trial_[j]) {
                    std::swap(trial_[m], trial_[j]);
                    std::swap(err_[m], err_[j]);
                }
    }

    float Percent() const { return sse_ / base_ * 100.0f; }

    // False when the error sum at rate 0.5 is 0: every rate fits equally (too few periods or a
    // flat series), so the caller keeps the series as it is.
    bool Start() {
        trial_[1] = 0.5f;
        trial_[2] = 0.75f;
        trial_[3] = 1.0f;
        for (int j = 1; j <= 3; ++j) {
            Evaluate(j);
            err_[j] = sse_;
        }
        base_ = err_[1];
        return base_ != 0.0f;
    }

    void Run() {
        bool done = false;
        while (!done && iter_ < kMaxIterations) {
            ++iter_;
            SortTrials();
            const float d1 = err_[1] - err_[2];
            const float d2 = err_[2] - err_[3];
            const float h1 = trial_[2] - trial_[1];
            const float h2 = trial_[3] - trial_[2];
            if (iter_ > 1) UpdateBracket(d1, d2);
            NewTrial(d1, d2, h1, h2);
            // Outside the bracket (99 and infinity always are, and so is NaN): a random trial.
            if (!(trial_[4] >= lo_ && trial_[4] <= hi_)) {
                trial_[4] = lo_ + (hi_ - lo_) * NextUniform();
                randomTrial_ = true;
            }
            const int far = Farthest();
            trial_[far] = trial_[4];
            const float oldPct = iter_ == 1 ? 100.0f : Percent();
            Evaluate(far);
            const float newPct = Percent();
            err_[far] = sse_;
            SortTrials();
            if (std::fabs(oldPct - newPct) < 0.001f && trial_[1] <= 0.995f && trial_[3] > 0.5005f) done = true;
            if (std::fabs(prevTrial_ - trial_[4]) < 0.0002f) done = true;
            if (std::fabs(hi_ - lo_) < 0.001f) done = true;
            int best = 1;
            for (int j = 2; j <= 3; ++j)
                if (err_[j] < err_[best]) best = j;
            Evaluate(best);
            if (randomTrial_ && iter_ < kRandomTrialBound) done = false;
        }
    }

private:
    void UpdateBracket(float d1, float d2) {
        if (d2 > 0.0f)
            loCand_ = trial_[2];
        else if (d1 > 0.0f)
            loCand_ = trial_[1];
        if (d1 < 0.0f)
            hiCand_ = trial_[2];
        else if (d2 < 0.0f)
            hiCand_ = trial_[3];
        if (loCand_ > lo_) lo_ = loCand_;
        if (hiCand_ < hi_) hi_ = hiCand_;
    }

    // The parabola-type step from the three trials; 99 (outside every bracket) when undefined.
    void NewTrial(float d1, float d2, float h1, float h2) {
        if (h1 != 0.0f && h2 != 0.0f) {
            const float s1 = d1 / h1;
            const float s2 = d2 / h2;
            const float curv = std::fabs((s2 - s1) / (h1 + h2));
            prevTrial_ = iter_ == 1 ? trial_[2] : trial_[4];
            if (curv != 0.0f)
                trial_[4] = (s1 + s2) / 2.0f / curv / 2.0f + trial_[2];
            else
                trial_[4] = 99.0f;
            randomTrial_ = false;
        } else {
            trial_[4] = 99.0f;
        }
    }

    // The trial farthest from the newest one; ties keep the lower index.
    int Farthest() {
        float dist[4];
        for (int j = 1; j <= 3; ++j) dist[j] = std::fabs(trial_[j] - trial_[4]);
        int far = 1;
        for (int j = 2; j <= 3; ++j)
            if (dist[j] > dist[far]) far = j;
        return far;
    }

    const float* x_;
    float* smooth_;
    int np_;
    float& rate_;

    float trial_[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float err_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float sse_ = 0.0f;
    float base_ = 0.0f;
    float lo_ = 0.5f, hi_ = 1.0f;
    float loCand_ = 0.5f, hiCand_ = 1.0f;
    float prevTrial_ = 0.0f;
    int iter_ = 0;
    bool randomTrial_ = false;
};

}  // namespace

void SmoothLatent(RunState& st, float& rate) {
    const int np = st.Settings.NumPeriods;
    rate = 1.0f;
    if (np < 1) return;
    float* x = st.Est.Latent.Row(st.Est.LatentColumn);
    Vec1<float>& work = st.Est.Index.Smoothed;
    if (work.Size() != np) work.Redim(np);
    float* smooth = work.Data();

    RateSearch search(x, smooth, np, rate);
    if (!search.Start()) {
        rate = 1.0f;
        return;
    }
    search.Run();
    for (int t = 1; t <= np; ++t) x[t] = smooth[t];
}

}  // namespace serix
