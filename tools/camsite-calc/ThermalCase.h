// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALCASE_H
#define THERMALCASE_H

#include "CalculationCase.h"
#include "ThermalCatalogue.h"
#include "ipcInfo.h"

#include <QString>

#include <array>
#include <string>

// A thermal case: the input fields of ipcInfo plus "model", filled from the
// catalogue (built-in or the user's), run through ThermalRangeCalculator.
class ThermalCase : public CalculationCase
{
public:
    ThermalCase();

    const std::vector<FieldInfo> &inputs() const override;
    const std::vector<FieldInfo> &outputs() const override;
    void reset() override;
    bool set(int input, const InputValue &value, std::string *problem) override;
    void evaluate() override;
    const OutputValue *results() const override { return m_results.data(); }

    // The models a case may name: the built-in ones and the user's own, read
    // once from the user's data folder. *loadError (when given) says why the
    // user's file could not be read; the built-in models are there anyway.
    static const ThermalCatalogue &catalogue(QString *loadError = nullptr);

private:
    ipcInfo m_info;
    unsigned m_given = 0; // bit per input index
    const ThermalModel *m_model = nullptr;
    std::array<OutputValue, 8> m_results;
};

#endif // THERMALCASE_H
