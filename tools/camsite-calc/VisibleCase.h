// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBLECASE_H
#define VISIBLECASE_H

#include "CalculationCase.h"
#include "CoverageEngine.h"
#include "sceneParam.h"

#include <array>
#include <string>

// A visible-light case: the keys of sceneParam plus "sensorFormat", run
// through a fresh CoverageEngine, exactly as the panel's diagram runs it.
class VisibleCase : public CalculationCase
{
public:
    // errorTexts: string-table entries 51 to 54, UTF-8.
    explicit VisibleCase(const std::array<std::string, 4> &errorTexts);

    const std::vector<FieldInfo> &inputs() const override;
    const std::vector<FieldInfo> &outputs() const override;
    void reset() override;
    bool set(int input, const InputValue &value, std::string *problem) override;
    void evaluate() override;
    const OutputValue *results() const override { return m_results.data(); }

private:
    std::array<std::string, 4> m_errorTexts;
    sceneParam m_param;
    bool m_formatGiven = false;
    bool m_widthGiven = false;
    bool m_heightGiven = false;
    double m_formatWidth = 0;
    double m_formatHeight = 0;
    // Most sheets use one format throughout.
    std::string m_lastFormat;
    double m_lastFormatWidth = 0;
    double m_lastFormatHeight = 0;
    bool m_lastFormatKnown = false;

    std::array<std::string, 4> m_pixelTexts;
    std::array<OutputValue, 18> m_results;
};

#endif // VISIBLECASE_H
