// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALCRITERIA_H
#define THERMALCRITERIA_H

// How many pixels a thermal camera model needs across a target before it
// counts as detected, recognised or identified. The ranges of a camera are
// these criteria applied to its lens and detector: range = size x focal
// length / pitch / pixels. A criterion of 0 (or less) gives no range.
//
// The person and vehicle criteria are counted across the target's critical
// size, the square root of its area (0.95 m for a person of 1.8 m x 0.5 m,
// 2.37 m for a vehicle of 5.6 m²). The fire criterion is counted across the
// smaller side of the fire, the sized-target criteria across its width when
// the width is the larger side, else across its height.
struct ThermalCriteria
{
    double personDetection = 0;
    double personRecognition = 0;
    double personIdentification = 0;
    double vehicleDetection = 0;
    double vehicleRecognition = 0;
    double vehicleIdentification = 0;
    double fire = 0;
    double targetWidth = 0;   // sized target, its width the larger side
    double targetHeight = 0;  // sized target, its height the larger side

    // A record that names no criteria of its own (every figure 0): a camera
    // of the first catalogue, or of a plan written before models carried
    // their criteria.
    bool isSet() const;

    // What a model the user adds starts from, and what the generic built-in
    // models use: the Johnson criteria at 50 % probability, counted in pixels
    // (two pixels to a cycle): detection 1 cycle (2 px), recognition 4 cycles
    // (8 px), identification 6.4 cycles (12.8 px) across the critical size,
    // for a person and a vehicle alike; a fire 2 px across (one cycle: a hot
    // spot narrower than that can fall between two detector elements and lose
    // half its contrast); a sized target 8 px across its larger side
    // (recognised as the thing it is, not only as something warm).
    static ThermalCriteria defaults();

    // The criteria a record without its own is computed with: the two
    // lenses of the first catalogue (exactly 3.2 mm and 7.0 mm) keep the
    // criteria they were published with; any other lens the defaults.
    static ThermalCriteria forLens(double focalLength);

    // Number of figures, and each by position, for tables and files.
    static constexpr int Count = 9;
    double value(int i) const;
    void setValue(int i, double v);

    bool operator==(const ThermalCriteria &o) const;
    bool operator!=(const ThermalCriteria &o) const { return !(*this == o); }
};

#endif // THERMALCRITERIA_H
