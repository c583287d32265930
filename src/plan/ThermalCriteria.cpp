// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalCriteria.h"

namespace {

// The two lenses of the first catalogue; records carry these exact values.
constexpr double LensWide = 3.2;
constexpr double LensTele = 7.0;

// The position in this table is the index value() and setValue() take. ThermalModel::check() names
// its fields by the same positions, so a reordering here must be made there too.
double ThermalCriteria::*const Members[ThermalCriteria::Count] = {
    &ThermalCriteria::personDetection,  &ThermalCriteria::personRecognition,
    &ThermalCriteria::personIdentification, &ThermalCriteria::vehicleDetection,
    &ThermalCriteria::vehicleRecognition, &ThermalCriteria::vehicleIdentification,
    &ThermalCriteria::fire, &ThermalCriteria::targetWidth, &ThermalCriteria::targetHeight,
};

} // namespace

bool ThermalCriteria::isSet() const
{
    // One figure other than 0 is enough, even a negative one; such a record keeps its own
    // criteria, with the remaining zeros.
    for (int i = 0; i < Count; ++i) {
        if (value(i) != 0.0)
            return true;
    }
    return false;
}

ThermalCriteria ThermalCriteria::defaults()
{
    ThermalCriteria c;
    c.personDetection = c.vehicleDetection = 2.0;
    c.personRecognition = c.vehicleRecognition = 8.0;
    c.personIdentification = c.vehicleIdentification = 12.8;
    c.fire = 2.0;
    c.targetWidth = c.targetHeight = 8.0;
    return c;
}

ThermalCriteria ThermalCriteria::forLens(double focalLength)
{
    // The comparison is exact on purpose: 7.0 gets the tele figures, 7.01 the defaults.
    const bool wide = focalLength == LensWide;
    const bool tele = focalLength == LensTele;
    if (!wide && !tele)
        return defaults();
    ThermalCriteria c;
    c.personDetection = 2.0;
    c.personRecognition = 7.5;
    c.personIdentification = 15.0;
    c.vehicleDetection = 1.5;
    c.vehicleRecognition = 6.5;
    c.vehicleIdentification = 12.5;
    c.fire = wide ? 2.0 : 1.5;
    c.targetWidth = wide ? 11.5 : 10.0;
    c.targetHeight = wide ? 22.0 : 7.5;
    return c;
}

double ThermalCriteria::value(int i) const
{
    // An index outside 0 to 8 reads as 0, the same as a criterion that is not set; setValue()
    // ignores such an index.
    return i >= 0 && i < Count ? this->*Members[i] : 0.0;
}

void ThermalCriteria::setValue(int i, double v)
{
    if (i >= 0 && i < Count)
        this->*Members[i] = v;
}

bool ThermalCriteria::operator==(const ThermalCriteria &o) const
{
    // Exact comparison through the table, so a figure added to Count and Members is compared
    // without a change here.
    for (int i = 0; i < Count; ++i) {
        if (value(i) != o.value(i))
            return false;
    }
    return true;
}
